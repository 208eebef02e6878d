// The store on a disk that fails: faults injected below SQLite, since
// permission bits do not stop root.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/detail/PrefsFaults.h"
#include "tests/engine/platform/PrefsTestSupport.h"

namespace engine {
namespace {

using detail::PrefsFaults;
using test::LogCapture;
using test::ReadFile;
using test::TempFolder;

// Clears the fault however the test ends.
struct Injected {
  // The fault is set through static functions, so it does not belong to this object and would
  // carry over into later tests. The destructor also runs when an ASSERT returns early from the
  // block.
  Injected(const std::filesystem::path& folder, PrefsFaults::Fault fault) { PrefsFaults::Inject(folder, fault); }
  ~Injected() { PrefsFaults::Clear(); }
};

// With a retry delay of zero, the first write after a fault may try the file again at once, so the
// tests need no sleep.
PlayerPrefs::Options RetryAtOnce() {
  PlayerPrefs::Options o;
  o.retrySeconds = 0;
  return o;
}

TEST(PrefsFaults, AFullDiskAtOpenIsSaidAsSuchAndTheValuesReachTheFileOnceThereIsRoom) {
  TempFolder dir;
  LogCapture log;
  // Declared outside the block so that one store lives through both the fault and the recovery.
  std::unique_ptr<PlayerPrefs> prefs;
  {
    Injected full(dir.path(), PrefsFaults::Fault::kDiskFull);
    prefs = PlayerPrefs::Open(dir.path(), RetryAtOnce());
    EXPECT_FALSE(prefs->persistent());
    EXPECT_EQ(prefs->saveProblem(), "the disk is full");
    EXPECT_NE(prefs->notice().find("the disk is full"), std::string::npos) << prefs->notice();
    for (int i = 0; i < 3; ++i) {
      const PrefsWriteResult r = prefs->SetInt("level", i);
      // The store never got its file, so it works from memory: writes are ok but not persisted.
      // This differs from a fault after a good open, where the write itself fails.
      EXPECT_TRUE(r.ok) << "the game reads its own writes back";
      EXPECT_FALSE(r.persisted);
      EXPECT_EQ(r.error, "the disk is full");
    }
    EXPECT_EQ(prefs->saveFailures(), 3);
    EXPECT_EQ(log.lines.size(), 1u) << "said once, not once per write";
  }
  // Room again: the next write finds the file and brings the others along.
  EXPECT_TRUE(prefs->SetString("name", "x").persisted);
  EXPECT_TRUE(prefs->persistent());
  EXPECT_TRUE(prefs->saveProblem().empty());
  // The failure count is a running total. Recovery clears the problem text but leaves the count at
  // 3.
  EXPECT_EQ(prefs->saveFailures(), 3);
  prefs.reset();
  auto again = PlayerPrefs::Open(dir.path());
  EXPECT_EQ(again->GetInt("level", -1), 2);
  EXPECT_EQ(again->GetString("name"), "x");
}

TEST(PrefsFaults, AWriteThatFailsKeepsThePreviousValueAndTheNextOneTriesAgain) {
  struct Case {
    PrefsFaults::Fault fault;
    std::string error;
  } const cases[] = {
      {PrefsFaults::Fault::kDiskFull, "the disk is full"},
      {PrefsFaults::Fault::kWriteFails, "disk I/O error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    TempFolder dir;
    // The fault here arrives after the store is open, so the layer that produces it is put in
    // place before Open. The other tests inject their fault first and do not need this call.
    PrefsFaults::Install();
    auto prefs = PlayerPrefs::Open(dir.path());
    ASSERT_TRUE(prefs->SetString("record", "first").persisted);
    {
      Injected fault(dir.path(), c.fault);
      // Big enough to need new room in the log.
      const PrefsWriteResult r = prefs->SetString("record", std::string(256 * 1024, 'n'));
      // A persistent store does not fall back to memory when one write fails: ok is false, and the
      // getter still returns the value from before.
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error, c.error);
      EXPECT_EQ(prefs->saveProblem(), c.error);
      EXPECT_EQ(prefs->GetString("record"), "first");
      EXPECT_EQ(prefs->saveFailures(), 1);
    }
    // Default options are used here, without the zero retry delay, yet the next write must succeed
    // at once because the store kept its file.
    EXPECT_TRUE(prefs->SetString("record", "second").persisted);
    EXPECT_TRUE(prefs->saveProblem().empty());
    prefs.reset();
    EXPECT_EQ(PlayerPrefs::Open(dir.path())->GetString("record"), "second");
  }
}

TEST(PrefsFaults, AReadOnlyFolderIsReadLeftAloneAndWrittenOnceItCanBe) {
  TempFolder dir;
  ASSERT_TRUE(PlayerPrefs::Open(dir.path())->SetString("record", "stored").persisted);
  const std::string before = ReadFile(dir / "prefs.sqlite");
  std::unique_ptr<PlayerPrefs> prefs;
  {
    Injected readOnly(dir.path(), PrefsFaults::Fault::kReadOnly);
    prefs = PlayerPrefs::Open(dir.path(), RetryAtOnce());
    // The file can be read but not written, so its contents are loaded and later changes are held
    // in memory.
    EXPECT_EQ(prefs->storage(), PlayerPrefs::Storage::kSnapshot);
    EXPECT_FALSE(prefs->saveProblem().empty());
    EXPECT_EQ(prefs->GetString("record"), "stored");
    const PrefsWriteResult r = prefs->SetString("record", "played on");
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.persisted);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(prefs->GetString("record"), "played on");
    // The two getters differ on purpose: GetString returns the session's value, FindStoredString
    // the one in the file. They agree again after recovery.
    EXPECT_EQ(prefs->FindStoredString("record"), "stored") << "what the file holds, not what memory does";
    EXPECT_EQ(prefs->saveFailures(), 1);
    EXPECT_EQ(ReadFile(dir / "prefs.sqlite"), before);
  }
  // Writing an unrelated key is enough to carry the pending "record" value into the file as well.
  EXPECT_TRUE(prefs->SetInt("sound", 1).persisted);
  EXPECT_EQ(prefs->FindStoredString("record"), "played on") << "carried into the file";
}

// A store of the game's size on a disk with little room: the log must
// reuse its own room rather than grow, a full disk must be said and
// survived, and saving must resume once the disk frees up.
TEST(PrefsFaults, ANearlyFullDiskKeepsSavingWithASmallLogAndResumesOnceItFreesUp) {
  TempFolder dir;
  PrefsFaults::Install();
  auto prefs = PlayerPrefs::Open(dir.path());
  ASSERT_TRUE(prefs->SetString("settings", std::string(8 * 1024, 's')).persisted);
  const auto record = [](int level) { return std::to_string(level) + std::string(2000, 'r'); };
  const auto logSize = [&dir] {
    std::error_code ec;
    const auto size = std::filesystem::file_size(dir / "prefs.sqlite-wal", ec);
    return ec ? uintmax_t{0} : size;
  };
  int level = 0;
  uintmax_t largestLog = 0;
  {
    struct Room {
      explicit Room(const std::filesystem::path& folder) { PrefsFaults::InjectFreeBytes(folder, 96 * 1024); }
      ~Room() { PrefsFaults::Clear(); }
    } room(dir.path());
    for (; level < 300; ++level) {
      ASSERT_TRUE(prefs->SetString("SaveableData", record(level)).persisted) << "level " << level;
      largestLog = std::max(largestLog, logSize());
      // Whatever room the log gives back, other programs take at once.
      if (level == 150) PrefsFaults::SetFreeBytes(2 * 1024);
    }
  }
  EXPECT_LE(largestLog, uintmax_t{96 * 1024});
  {
    Injected full(dir.path(), PrefsFaults::Fault::kDiskFull);
    // Larger than the room the log holds: the disk has none left at all.
    EXPECT_FALSE(prefs->SetString("SaveableData", std::string(96 * 1024, 'x')).ok);
    for (int i = 0; i < 20; ++i) {
      const PrefsWriteResult r = prefs->SetString("SaveableData", record(level + i) + std::string(8192, 'x'));
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.error, "the disk is full");
    }
    EXPECT_EQ(prefs->GetString("SaveableData"), record(level - 1)) << "the last save stands";
  }
  EXPECT_TRUE(prefs->SetString("SaveableData", record(level)).persisted) << "room again: saving resumes";
  EXPECT_TRUE(prefs->saveProblem().empty());
  prefs.reset();
  EXPECT_EQ(PlayerPrefs::Open(dir.path())->GetString("SaveableData"), record(level));
}

}  // namespace
}  // namespace engine
