// Replacing a damaged store: what reads of it survives a game killed at any
// step of the repair, and a damaged header is read past.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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
using test::WriteFile;

// A store of a few pages holding a progress record and settings, closed,
// then damaged by `damage` at one byte.
std::string StoreWithHeaderByte(const TempFolder& dir, size_t at, char value) {
  {
    auto prefs = PlayerPrefs::Open(dir.path());
    PrefsBatch batch;
    batch.SetString("SaveableData", "level 12, 4500 coins");
    batch.SetInt("sound", 1);
    for (int i = 0; i < 60; ++i) batch.SetString("skin" + std::to_string(i), std::string(200, 'a' + i % 26));
    EXPECT_TRUE(prefs->Commit(batch).persisted);
  }
  std::string bytes = ReadFile(dir / "prefs.sqlite");
  bytes[at] = value;
  WriteFile(dir / "prefs.sqlite", bytes);
  return bytes;
}

std::vector<std::string> FolderNames(const TempFolder& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every header byte the repair sets back, the page size among them: an
// impossible value (0x10 00 00 would be 16 bytes) and an allowed but wrong
// one (8192 for a store of 4096-byte pages) alike.
TEST(PrefsRepair, EveryRowReadsPastADamagedHeaderByte) {
  struct Case {
    const char* name;
    size_t at;
    char value;
  } const cases[] = {
      {"page size byte 16", 16, '\x00'},     {"page size byte 17", 17, '\x01'},
      {"page size 8192", 16, '\x20'},        {"page size 1 (65536)", 16, '\x00'},
      {"write version byte 18", 18, '\xfd'}, {"payload fraction byte 21", 21, '\x00'},
      {"schema format byte 47", 47, '\xfd'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    std::string damaged = StoreWithHeaderByte(dir, c.at, c.value);
    if (std::string(c.name) == "page size 1 (65536)") {
      damaged[17] = '\x01';
      WriteFile(dir / "prefs.sqlite", damaged);
    }
    {
      LogCapture log;
      auto prefs = PlayerPrefs::Open(dir.path());
      ASSERT_TRUE(prefs->persistent()) << prefs->notice();
      EXPECT_EQ(ReadFile(prefs->keptAside()), damaged);
      EXPECT_NE(prefs->notice().find("62 of its values were recovered into"), std::string::npos) << prefs->notice();
      EXPECT_EQ(prefs->GetString("SaveableData"), "level 12, 4500 coins");
      EXPECT_EQ(prefs->GetString("skin59"), std::string(200, 'a' + 59 % 26));
    }
    EXPECT_EQ(PlayerPrefs::Open(dir.path())->GetInt("sound"), 1);
  }
}

// A game killed between any two steps of a repair: the next start keeps
// what the damaged store held, keeps the damaged file aside, and leaves no
// marker or half-built store behind; the start after it repairs nothing.
TEST(PrefsRepair, AKillAtAnyStepOfARepairLosesNothing) {
  for (int step = 1; step <= 4; ++step) {
    SCOPED_TRACE("killed at step " + std::to_string(step));
    TempFolder dir;
    const std::string damaged = StoreWithHeaderByte(dir, 18, '\xfd');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PrefsFaults::KillAtRepairStep(step);
      auto prefs = PlayerPrefs::Open(dir.path());
      ::_exit(prefs->persistent() ? 0 : 1);  // the step was never reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child did not reach the step";
    {
      auto prefs = PlayerPrefs::Open(dir.path());
      ASSERT_TRUE(prefs->persistent()) << prefs->notice();
      EXPECT_EQ(prefs->GetString("SaveableData"), "level 12, 4500 coins") << prefs->notice();
      EXPECT_EQ(prefs->GetInt("sound"), 1);
      ASSERT_FALSE(prefs->keptAside().empty()) << prefs->notice();
      EXPECT_EQ(ReadFile(prefs->keptAside()), damaged);
      EXPECT_FALSE(prefs->notice().empty());
      EXPECT_TRUE(prefs->SetString("SaveableData", "level 13").persisted);
    }
    for (const std::string& name : FolderNames(dir)) {
      EXPECT_EQ(name.find(".repair"), std::string::npos) << name;
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
    auto again = PlayerPrefs::Open(dir.path());
    EXPECT_TRUE(again->keptAside().empty()) << again->notice();
    EXPECT_EQ(again->GetString("SaveableData"), "level 13");
  }
}

// A file kept aside without a marker is the player's business (progress
// cleared on purpose, an old repair): it is never read again.
TEST(PrefsRepair, AKeptAsideFileWithoutAMarkerIsNeverReadAgain) {
  TempFolder dir;
  StoreWithHeaderByte(dir, 18, '\xfd');
  std::filesystem::path aside;
  {
    auto prefs = PlayerPrefs::Open(dir.path());
    aside = prefs->keptAside();
    ASSERT_TRUE(prefs->DeleteAll().persisted);
  }
  std::filesystem::remove(dir / "prefs.sqlite");
  auto prefs = PlayerPrefs::Open(dir.path());
  EXPECT_TRUE(prefs->Keys().empty());
  EXPECT_TRUE(std::filesystem::exists(aside));
}

// A marker that names something other than a file the repair keeps aside
// is removed, and nothing it names is read or moved.
TEST(PrefsRepair, AMarkerNamingAnythingElseIsIgnored) {
  TempFolder dir;
  { PlayerPrefs::Open(dir.path())->SetString("SaveableData", "elsewhere"); }
  std::filesystem::rename(dir / "prefs.sqlite", dir / "other.sqlite");
  for (const std::string& text :
       {std::string("../other.sqlite\n"), std::string("other.sqlite\n"), std::string(5000, 'x')}) {
    WriteFile(dir / "prefs.sqlite.repair", text);
    auto prefs = PlayerPrefs::Open(dir.path());
    EXPECT_TRUE(prefs->persistent());
    EXPECT_FALSE(prefs->HasKey("SaveableData"));
    EXPECT_TRUE(std::filesystem::exists(dir / "other.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite.repair")) << text.substr(0, 20);
  }
}

}  // namespace
}  // namespace engine
