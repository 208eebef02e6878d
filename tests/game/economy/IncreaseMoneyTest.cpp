/*
 * These tests follow a change of coins from the live record into the store: the sum, the limits of
 * the range, the coin sound, the timestamp and a write that fails. Most run on an in-memory store,
 * set together with a fixed time before the manager is created. The last one opens a real folder
 * with a small size limit to make a write fail. Results are mainly checked by decoding the stored
 * text.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/audio/AudioSourceController.h"
#include "game/audio/SoundManager.h"
#include "game/economy/SaveLoadManager.h"

namespace kestrabo {
namespace {

struct MoneyFixture : ::testing::Test {
  engine::Runtime rt;
  std::shared_ptr<engine::PlayerPrefs> prefs{engine::PlayerPrefs::OpenInMemory()};
  SaveLoadManager* save = nullptr;
  SoundManager* sound = nullptr;

  MoneyFixture() {
    rt.SetPrefs(prefs);
    // 54 years of 365 days without leap days, which gives 19 December 2023. Any fixed time would
    // do, as the tests compare with the clock itself.
    rt.clock().SetUtcNow(engine::Clock::TimePoint{} + std::chrono::hours(24 * 365 * 54));
    // Nothing here hands the sound manager to the progress manager, which has to find it by
    // itself.
    sound = &rt.scene().CreateObject("sound").AddComponent<SoundManager>();
    sound->AudioSourcePrefab = {"player", [](engine::SceneObject& o) {
                                  o.AddComponent<engine::AudioSource>();
                                  o.AddComponent<AudioSourceController>();
                                }};
    sound->ItemBuying.myAudios = {
        std::make_shared<engine::AudioClip>("coin", 1, 1000, std::vector<int16_t>(300, 0))};
    save = &rt.scene().CreateObject("save").AddComponent<SaveLoadManager>();
  }
  // ASSERT cannot be used in a function that returns a value, so a missing or unreadable record is
  // noted as a failure and an empty text or default record stands in, without dereferencing an
  // empty optional.
  DataToSave Stored() {
    auto text = prefs->FindString("SaveableData");
    EXPECT_TRUE(text);
    auto record = SaveLoadManager::LoadBinaryFromString(text.value_or(""));
    EXPECT_TRUE(record);
    return record.value_or(DataToSave{});
  }
  // Counts player objects whether or not they still sound, so a clip that has ended does not
  // change the result.
  int Players() {
    int n = 0;
    for (auto& o : rt.scene().objects()) n += o->GetComponent<AudioSourceController>() != nullptr;
    return n;
  }
};

TEST_F(MoneyFixture, AddsTheAmountAndStoresTheWholeRecord) {
  save->LastSavedData->Money = 100;
  // Set only in the live record, to show that a change of coins saves the other fields too.
  save->LastSavedData->GameLevel = 12;
  save->IncreaseMoneyAndSave(40, true);
  EXPECT_EQ(save->LastSavedData->Money, 140);
  DataToSave stored = Stored();
  EXPECT_EQ(stored.Money, 140);
  EXPECT_EQ(stored.GameLevel, 12);
  EXPECT_EQ(stored.LastTimestamp, SaveLoadManager::ToTicks(rt.clock().UtcNow()));
  EXPECT_EQ(Players(), 1) << "the coin sound";

  save->IncreaseMoneyAndSave(-65, false);
  EXPECT_EQ(save->LastSavedData->Money, 75);
  EXPECT_EQ(Stored().Money, 75);
  EXPECT_EQ(Players(), 1) << "no sound asked for";

  save->IncreaseMoneyAndSave(0, false);
  EXPECT_EQ(Stored().Money, 75);
}

TEST_F(MoneyFixture, StopsAtTheEndsOfTheCoinRange) {
  const int32_t max = std::numeric_limits<int32_t>::max();
  const int32_t min = std::numeric_limits<int32_t>::min();
  save->LastSavedData->Money = max - 10;
  // max - 10 + 40 does not fit in 32 bits. The sum must stop at max instead of wrapping round to a
  // negative balance.
  save->IncreaseMoneyAndSave(40, false);
  EXPECT_EQ(Stored().Money, max);
  save->LastSavedData->Money = min + 5;
  save->IncreaseMoneyAndSave(-40, false);
  EXPECT_EQ(Stored().Money, min);
}

TEST_F(MoneyFixture, TwoSavesDifferOnlyInTheirTimestamp) {
  save->Save();
  const std::string first = *prefs->FindString("SaveableData");
  rt.clock().Advance(std::chrono::seconds(90));
  save->Save();
  const std::string second = *prefs->FindString("SaveableData");
  EXPECT_NE(first, second);
  DataToSave a = *SaveLoadManager::LoadBinaryFromString(first);
  DataToSave b = *SaveLoadManager::LoadBinaryFromString(second);
  // Ticks are 100 nanoseconds long, 10000000 to the second, so 90 seconds make 900000000.
  EXPECT_EQ(b.LastTimestamp - a.LastTimestamp, 90LL * 10000000);
  // With the timestamps made equal, encoding the first record must give the second text exactly,
  // so no other field differs and the encoding is repeatable.
  a.LastTimestamp = b.LastTimestamp;
  EXPECT_EQ(SaveLoadManager::SaveToStringBinary(a), second);
}

TEST_F(MoneyFixture, CoinsWithoutASoundManagerStillSave) {
  // From here on the sound pointer is dangling, and the save below asks for a sound nobody can
  // play.
  rt.scene().DestroyImmediate(sound->gameObject());
  save->IncreaseMoneyAndSave(20, true);
  EXPECT_EQ(Stored().Money, 20);
}

TEST(SaveLoadManager, AFailedWriteIsReportedAndTheStoredRecordKept) {
  // The process id keeps parallel runs apart; a folder left by an earlier run is removed first.
  const auto folder = std::filesystem::temp_directory_path() / ("kestrabo-save-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::vector<std::string> lines;
  auto previous = engine::Log::SetSink([&](std::string_view, std::string_view line) { lines.emplace_back(line); });
  {
    // The inner block ends the store and the runtime before their folder is deleted.
    engine::Runtime rt;
    engine::PlayerPrefs::Options options;
    // The store may hold 65536 bytes. The 100000 skins below would exceed that even at one byte
    // each.
    options.maxSizeBytes = 64 * 1024;
    std::shared_ptr<engine::PlayerPrefs> prefs{engine::PlayerPrefs::Open(folder, options)};
    rt.SetPrefs(prefs);
    auto& save = rt.scene().CreateObject("save").AddComponent<SaveLoadManager>();
    save.IncreaseMoneyAndSave(5, false);
    ASSERT_EQ(SaveLoadManager::LoadBinaryFromString(*prefs->FindString("SaveableData"))->Money, 5);
    // A record far too big for the store's budget cannot be written.
    save.LastSavedData->CollectedSkins.assign(100000, 1);
    save.IncreaseMoneyAndSave(5, false);
    // Still 5 from the first save: a failed write must neither replace nor remove the earlier
    // record.
    EXPECT_EQ(SaveLoadManager::LoadBinaryFromString(*prefs->FindString("SaveableData"))->Money, 5);
  }
  // The sink writes into the local list of lines, so it must be replaced before that list goes
  // away.
  engine::Log::SetSink(previous);
  std::filesystem::remove_all(folder);
  bool reported = false;
  for (const auto& l : lines) reported |= l.find("Progress not saved") != std::string::npos;
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace kestrabo
