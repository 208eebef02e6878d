/*
 * Checks that progress survives restarts, damaged data, newer layouts and a full store. A record
 * is encoded to bytes ending in a checksum, turned into Base64 and kept under SaveableData, with
 * the one before it under SaveableData.previous. Loading tries the newest, then the previous, and
 * otherwise keeps the scene's record; unreadable text moves to a SaveableData.corrupt key first.
 * Across the tests, nothing unreadable may be overwritten before it is set aside, and a newer
 * version's record may not be overwritten at all. The FullDisk tests repeat this with a store
 * whose size is limited.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/economy/detail/Base64.h"
#include "game/economy/detail/Crc32.h"
#include "game/economy/detail/RecordCodec.h"
#include "tests/game/economy/EconomyFixture.h"

namespace kestrabo {
namespace {

using test::ExpectSameRecord;
using test::LogCapture;
using test::SaveFixture;

std::string Text(const std::vector<uint8_t>& bytes) {
  return detail::Base64Encode(bytes);
}

// The stored text of a record after a change its checksum does not know of.
std::string Damaged(void (*change)(std::vector<uint8_t>&), bool reseal) {
  // Starts from a valid encoding, so the change passed in is the only thing wrong with the result.
  std::vector<uint8_t> b = detail::EncodeRecord(test::SampleRecord());
  change(b);
  if (reseal) {
    // The last four bytes hold the checksum of everything before them. Resealing lets damage pass
    // that check and reach the later ones, such as version or list length.
    const uint32_t crc = detail::Crc32(std::span(b).first(b.size() - 4));
    // Lowest byte first: a checksum of 0x11223344 is written as 44 33 22 11.
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + size_t(i)] = uint8_t(crc >> (8 * i));
  }
  return Text(b);
}

// Byte 4 holds the layout version. The text is resealed so that it is refused for its version and
// not as damaged.
std::string NewerLayoutText() {
  return Damaged([](std::vector<uint8_t>& b) { b[4] = detail::kRecordVersion + 1; }, true);
}

TEST_F(SaveFixture, ASavedRecordReloadsFieldByField) {
  *save->LastSavedData = test::SampleRecord();
  save->Save();
  DataToSave want = test::SampleRecord();
  // Save stamps the record with the clock's time, so the sample's own timestamp cannot be expected
  // back.
  want.LastTimestamp = SaveLoadManager::ToTicks(rt.clock().UtcNow());

  LogCapture log;
  Restart().Load();
  ExpectSameRecord(*save->LastSavedData, want);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaveFixture, AFirstStartKeepsTheScenesRecordAndWritesNothing) {
  save->LastSavedData->Money = 77;
  // Holds on to the object itself: with nothing stored, Load must keep this very record instead of
  // putting an equal one in its place.
  const auto scenes = save->LastSavedData;
  LogCapture log;
  save->Load();
  EXPECT_EQ(save->LastSavedData, scenes);
  EXPECT_EQ(save->LastSavedData->Money, 77);
  EXPECT_TRUE(prefs->Keys().empty());
  EXPECT_TRUE(log.lines.empty());
  save->Save();
  EXPECT_EQ(Stored()->Money, 77) << "the first save creates the key";
}

// An old layout is accepted silently and upgraded by the next save. The old text then moves to the
// previous key unchanged, which shows that the text is copied and not encoded anew.
TEST_F(SaveFixture, ARecordOfTheFirstLayoutLoadsAndIsRewrittenInTheCurrentOne) {
  const std::string first =
      "AdIEAAAJAAAAAwAAAAEAAAACAAAAewCc6GoN3AgEAAAAAwAAAAAAAAAEAAAABwAAAAEBAQwAAAAAAAAAAQAAAAAAAAAAAAEAAwAAAAAAAD8AAAA"
      "=";
  prefs->SetString("SaveableData", first);
  LogCapture log;
  save->Load();
  EXPECT_EQ(save->LastSavedData->Money, 1234);
  EXPECT_EQ(save->LastSavedData->GameLevel, 9);
  EXPECT_TRUE(log.lines.empty());
  save->Save();
  EXPECT_EQ(detail::DecodeStoredText(prefs->GetString("SaveableData")).version, detail::kRecordVersion);
  EXPECT_EQ(prefs->GetString("SaveableData.previous"), first);
}

// Records move along by one place: after saving 1, 2 and 3 the newest key holds 3, the previous
// one holds 2, and 1 is gone.
TEST_F(SaveFixture, EachSaveKeepsThePreviousRecordBesideIt) {
  save->LastSavedData->Money = 1;
  save->Save();
  EXPECT_FALSE(prefs->HasKey("SaveableData.previous")) << "nothing came before the first save";
  save->LastSavedData->Money = 2;
  save->Save();
  save->LastSavedData->Money = 3;
  save->Save();
  EXPECT_EQ(Stored()->Money, 3);
  EXPECT_EQ(Stored("SaveableData.previous")->Money, 2);
}

// One unreadable text, with a label that names the case when a check fails.
struct BadText {
  const char* what;
  std::string text;
};

// The version and list length cases are resealed so that each fails on its own check, while the
// checksum case keeps the old seal on purpose. The short text is 16 Base64 characters, which is 12
// bytes.
std::vector<BadText> BadTexts() {
  const std::string good = SaveLoadManager::SaveToStringBinary(test::SampleRecord());
  return {
      {"not Base64", "this is not a saved game"},
      {"Base64 of other bytes", detail::Base64Encode(std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'})},
      {"too short", good.substr(0, 16)},
      {"a bad checksum", Damaged([](std::vector<uint8_t>& b) { b[12] ^= 0x40; }, false)},
      {"an unknown version", Damaged([](std::vector<uint8_t>& b) { b[4] = 0; }, true)},
      {"a list length past the end", Damaged([](std::vector<uint8_t>& b) { b[10 + 32 + 3] = 0x7F; }, true)},
      {"empty", ""},
  };
}

TEST_F(SaveFixture, BadStoredDataIsKeptAsideAndTheGamePlaysOn) {
  for (const BadText& bad : BadTexts()) {
    SCOPED_TRACE(bad.what);
    // Removes the keys the previous case set aside, so that exactly one is expected each time.
    prefs->DeleteAll();
    prefs->SetString("SaveableData", bad.text);
    LogCapture log;
    SaveLoadManager& s = Restart();
    s.LastSavedData->Money = 5;  // the scene's record
    s.Load();

    ASSERT_EQ(log.lines.size(), 1u) << "one clear line";
    EXPECT_EQ(log.Count("does not read"), 1) << log.lines[0];
    EXPECT_EQ(s.LastSavedData->Money, 5) << "the scene's record is used";
    EXPECT_EQ(s.notice(), "The saved progress could not be read; the game starts anew and keeps it aside")
        << "the player is told on screen";
    const std::vector<std::string> aside = KeptAside();
    ASSERT_EQ(aside.size(), 1u);
    // The suffix is the UTC time by the test's clock, so the name is predictable here.
    EXPECT_EQ(aside[0], "SaveableData.corrupt.20240203T040506Z");
    EXPECT_EQ(prefs->GetString(aside[0]), bad.text);
    EXPECT_NE(log.lines[0].find(aside[0]), std::string::npos) << "the line names the key";

    // The start-up restoration and play go on; the garbage stays aside.
    s.UpdateLevelValues();
    EXPECT_EQ(s.LastSavedData->CollectedSkins, std::vector<int32_t>{0});
    // Play continues from the scene's record: 5 + 10 = 15 goes to the store, and the text set
    // aside stays as it was.
    s.IncreaseMoneyAndSave(10, false);
    EXPECT_EQ(Stored()->Money, 15);
    EXPECT_EQ(prefs->GetString(aside[0]), bad.text);
    // Later saves must not report the same damage again.
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

// The key can hold a number instead of text. Its written form is what gets kept, 12345 or 1.5,
// since the key set aside is read as text.
TEST_F(SaveFixture, ANumberUnderTheRecordKeyIsKeptAsideLikeUnreadableText) {
  struct Case {
    void (*store)(engine::PlayerPrefs&);
    std::string kept;
  } const cases[] = {
      {[](engine::PlayerPrefs& p) { p.SetInt("SaveableData", 12345); }, "12345"},
      {[](engine::PlayerPrefs& p) { p.SetFloat("SaveableData", 1.5f); }, "1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    prefs->DeleteAll();
    c.store(*prefs);
    LogCapture log;
    SaveLoadManager& s = Restart();
    s.Load();
    EXPECT_EQ(log.Count("it is a number, not text"), 1);
    const std::vector<std::string> aside = KeptAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(prefs->GetString(aside[0]), c.kept);
    s.IncreaseMoneyAndSave(1, false);
    EXPECT_TRUE(Stored().has_value()) << "a record replaces it once it is kept";
  }
}

TEST_F(SaveFixture, ALoadFallsBackToThePreviousRecord) {
  save->LastSavedData->Money = 10;
  save->Save();
  // Gives the two records different timestamps, as saves made at different moments would have.
  rt.clock().Advance(std::chrono::seconds(30));
  save->LastSavedData->Money = 20;
  save->Save();
  prefs->SetString("SaveableData", "garbage");

  LogCapture log;
  SaveLoadManager& s = Restart();
  s.Load();
  EXPECT_EQ(s.LastSavedData->Money, 10);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.Count("previous record"), 1) << log.lines[0];
  EXPECT_EQ(s.notice(), "The saved progress was damaged; the save before it was restored");
  ASSERT_EQ(KeptAside().size(), 1u);
  EXPECT_EQ(prefs->GetString(KeptAside()[0]), "garbage");
  // The load also repairs the store: the restored record is written back, so another restart does
  // not fall back again.
  EXPECT_EQ(Stored()->Money, 10) << "the newest key holds the record in use again";

  // Both copies bad: both kept aside, the scene's record used.
  prefs->SetString("SaveableData", "garbage 2");
  // With the fallback damaged too, one load has to set aside two texts, whose keys must differ
  // even at the same time.
  prefs->SetString("SaveableData.previous", "garbage 3");
  LogCapture second;
  SaveLoadManager& t = Restart();
  t.Load();
  EXPECT_EQ(t.LastSavedData->Money, 0);
  EXPECT_EQ(second.lines.size(), 1u);
  // The one from the first half of the test plus the two from this load.
  EXPECT_EQ(KeptAside().size(), 3u);
  // Once both texts are kept elsewhere their keys are removed, and the next save starts as on a
  // first run.
  EXPECT_FALSE(prefs->HasKey("SaveableData"));
  EXPECT_FALSE(prefs->HasKey("SaveableData.previous"));
  t.Save();
  EXPECT_EQ(Stored()->Money, 0);
}

TEST_F(SaveFixture, ARecordOfANewerVersionIsRefusedAndNeverOverwritten) {
  const std::string newer = NewerLayoutText();
  prefs->SetString("SaveableData", newer);
  LogCapture log;
  save->Load();
  EXPECT_EQ(save->LastSavedData->Money, 0) << "the scene's record";
  // The lock holds back every later save, so returning to the newer version finds its record
  // untouched.
  EXPECT_TRUE(save->storageLocked());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.Count("newer version"), 1) << log.lines[0];

  save->IncreaseMoneyAndSave(50, false);
  save->IncreaseLevelAndSave();
  EXPECT_EQ(save->LastSavedData->Money, 50) << "play goes on in memory";
  EXPECT_EQ(prefs->GetString("SaveableData"), newer);
  // Neither a previous nor a corrupt key appears: the newer record is not damaged, so it stays in
  // its own place.
  EXPECT_EQ(prefs->Keys(), std::vector<std::string>{"SaveableData"});
  // The refusal is reported by the load alone, not by the two saves that follow.
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SaveFixture, ClearingErasesBothRecords) {
  save->Save();
  // A second save is needed because the first one leaves no previous record to erase.
  save->Save();
  ASSERT_TRUE(prefs->HasKey("SaveableData.previous"));
  save->ClearDataAndPlayerPreffs();
  EXPECT_EQ(save->LastSavedData, nullptr);
  EXPECT_FALSE(prefs->HasKey("SaveableData"));
  EXPECT_FALSE(prefs->HasKey("SaveableData.previous"));
  // Both calls have to cope with the missing record: no crash, and no key written.
  save->Save();
  save->IncreaseMoneyAndSave(5, false);
  EXPECT_FALSE(prefs->HasKey("SaveableData")) << "no record, nothing to store";
}

// A store on disk with a size budget, where a write that would grow the
// file past it fails as on a full disk.
struct FullDisk : ::testing::Test {
  // The process id keeps test runs at the same time out of each other's folder.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kestrabo-economy-" + std::to_string(::getpid()));
  engine::Runtime rt;
  std::shared_ptr<engine::PlayerPrefs> prefs;
  SaveLoadManager* save = nullptr;

  FullDisk() {
    // Removes what an aborted run with the same id may have left behind.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::PlayerPrefs::Options options;
    options.maxSizeBytes = 96 * 1024;
    prefs = engine::PlayerPrefs::Open(folder, options);
    // The store is handed to the runtime before the save manager is created.
    rt.SetPrefs(prefs);
    save = &rt.scene().CreateObject("save").AddComponent<SaveLoadManager>();
  }
  ~FullDisk() override {
    // The scene goes first, while the store still exists, then the fixture's hold on the store,
    // and the folder last.
    rt.scene().DestroyAll();
    prefs.reset();
    std::filesystem::remove_all(folder);
  }
  // The key must hold a readable record, because the result is used without a check.
  int Money(const char* key) { return SaveLoadManager::LoadBinaryFromString(prefs->GetString(key))->Money; }
};

TEST_F(FullDisk, AFailedSaveIsSaidOnceAndTheNextSaveTriesAgain) {
  ASSERT_TRUE(prefs->persistent());
  save->IncreaseMoneyAndSave(5, false);
  save->IncreaseMoneyAndSave(5, false);
  LogCapture log;
  // A record far too big for the budget cannot be written.
  save->LastSavedData->CollectedSkins.assign(100000, 1);
  // 100,000 skins exceed the budget of 98,304 bytes even at one byte each, so all three saves
  // fail. Money still rises from 10 to 25 in memory, and the log has one line rather than three.
  for (int i = 0; i < 3; ++i) save->IncreaseMoneyAndSave(5, false);
  EXPECT_TRUE(save->saveFailing());
  EXPECT_EQ(save->LastSavedData->Money, 25) << "the game runs on";
  EXPECT_EQ(Money("SaveableData"), 10) << "the stored records are intact";
  EXPECT_EQ(Money("SaveableData.previous"), 5);
  EXPECT_EQ(log.Count("save: Progress not saved"), 1);

  save->LastSavedData->CollectedSkins = {0};
  save->IncreaseMoneyAndSave(5, false);
  EXPECT_FALSE(save->saveFailing());
  EXPECT_EQ(Money("SaveableData"), 30);
  // The records holding 15, 20 and 25 never reached the store, so the one before 30 is the 10
  // saved before the failures.
  EXPECT_EQ(Money("SaveableData.previous"), 10) << "the last record that reached the store";
  EXPECT_EQ(log.Count("save: Progress saved again"), 1);
}

TEST_F(FullDisk, GarbageThatCannotBeSetAsideIsNeverOverwritten) {
  const std::string garbage(30 * 1024, 'x');
  ASSERT_TRUE(prefs->SetString("SaveableData", garbage));
  // Fill the budget so that a second copy of the garbage does not fit.
  std::string filler(40 * 1024, 'y');
  // 30 KiB of garbage and 40 KiB of filler leave 26 KiB of the 96, too little for another 30 KiB
  // copy.
  ASSERT_TRUE(prefs->SetString("filler", filler));
  LogCapture log;
  save->Load();
  ASSERT_EQ(log.Count("save: "), 1);
  EXPECT_EQ(log.Count("the next save tries again"), 1) << log.lines[0];
  // Counts in memory only; the stored text must wait until it has been copied.
  save->IncreaseMoneyAndSave(5, false);
  EXPECT_EQ(prefs->GetString("SaveableData"), garbage) << "no save may replace it before it is kept";

  // Room again: the next save sets it aside and stores the record, in one go.
  ASSERT_TRUE(prefs->DeleteKey("filler"));
  // Now 30 + 30 KiB and a small record fit. The money is 10 because the 5 from the blocked save
  // was kept in memory.
  save->IncreaseMoneyAndSave(5, false);
  EXPECT_EQ(Money("SaveableData"), 10);
  std::vector<std::string> aside;
  for (auto& k : prefs->Keys())
    if (k.starts_with("SaveableData.corrupt.")) aside.push_back(k);
  ASSERT_EQ(aside.size(), 1u);
  // The copy is complete and unchanged, although it took a later save than the load that found it.
  EXPECT_EQ(prefs->GetString(aside[0]), garbage);
}

}  // namespace
}  // namespace kestrabo
