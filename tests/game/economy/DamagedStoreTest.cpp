// Stores damaged as a player's disk damages them, built from a real store
// the game wrote: whatever the damage, the game starts, keeps the damaged
// bytes aside, goes on from the newest record that still reads, and the
// next save reaches the disk (or, where the folder cannot be written, the
// failure is said once and counted).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/detail/PrefsFaults.h"
#include "tests/game/economy/EconomyFixture.h"

namespace kestrabo {
namespace {

namespace fs = std::filesystem;
using engine::detail::PrefsFaults;
using test::LogCapture;

constexpr size_t kPage = 4096;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// One start of the game on a folder: a store and a progress manager on it.
struct Game {
  engine::Runtime rt;
  std::shared_ptr<engine::PlayerPrefs> prefs;
  SaveLoadManager* save = nullptr;

  explicit Game(const fs::path& folder) : prefs(engine::PlayerPrefs::Open(folder)) {
    rt.SetPrefs(prefs);
    save = &rt.scene().CreateObject("save").AddComponent<SaveLoadManager>();
    save->Load();
  }
  ~Game() { rt.scene().DestroyAll(); }
  int Level() const { return save->LastSavedData->GameLevel; }
};

// The files of a store the game wrote: levels 1 to 5 saved one by one (so
// level 4 is the previous record), the settings, and enough other values to
// fill several pages. `wal` holds what a killed game leaves: level 6 and 7
// still only in the write-ahead log.
struct RealStore {
  std::string db, wal, walDb;
};

const RealStore& Pristine() {
  static const RealStore store = [] {
    const fs::path dir = fs::temp_directory_path() / ("kestrabo-real-store-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    RealStore s;
    {
      Game g(dir);
      for (int i = 0; i < 5; ++i) g.save->IncreaseLevelAndSave();
      g.prefs->SetInt("sound", 1);
      g.prefs->SetInt("music", 0);
      g.prefs->SetFloat("volume", 0.5f);
      for (int i = 0; i < 40; ++i)
        g.prefs->SetString("filler." + std::to_string(i), std::string(300, char('a' + i % 26)));
    }
    s.db = Read(dir / "prefs.sqlite");
    {
      Game g(dir);
      g.save->IncreaseLevelAndSave();
      g.save->IncreaseLevelAndSave();
      s.walDb = Read(dir / "prefs.sqlite");
      s.wal = Read(dir / "prefs.sqlite-wal");
    }
    fs::remove_all(dir);
    return s;
  }();
  return store;
}

struct Damage {
  const char* name;
  std::function<void(const fs::path& dir)> apply;
  int level;              // where the game goes on
  bool keptAside;         // the damaged file is set aside, byte for byte
  bool settingsKept;      // the settings came through
  bool readOnly = false;  // the folder cannot be written
};

std::string Flip(std::string bytes, size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

std::string ZeroPage(std::string bytes, size_t page) {
  std::fill(bytes.begin() + long(page * kPage), bytes.begin() + long((page + 1) * kPage), '\0');
  return bytes;
}

void Put(const fs::path& dir, const std::string& db) {
  Write(dir / "prefs.sqlite", db);
}

std::vector<Damage> Damages() {
  const RealStore& s = Pristine();
  const size_t pages = s.db.size() / kPage;
  return {
      {"write version byte 18", [&s](auto& d) { Put(d, Flip(s.db, 18, '\xfd')); }, 5, true, true},
      {"read version byte 19", [&s](auto& d) { Put(d, Flip(s.db, 19, '\xfd')); }, 5, true, true},
      {"schema format byte 47", [&s](auto& d) { Put(d, Flip(s.db, 47, '\xfd')); }, 5, true, true},
      {"payload fraction byte 21", [&s](auto& d) { Put(d, Flip(s.db, 21, 0)); }, 5, true, true},
      {"application id", [&s](auto& d) { Put(d, Flip(s.db, 71, 'X')); }, 5, true, true},
      {"magic", [&s](auto& d) { Put(d, Flip(s.db, 0, 'Q')); }, 5, true, true},
      {"last page cut off", [&s, pages](auto& d) { Put(d, s.db.substr(0, (pages - 1) * kPage)); }, 5, true, true},
      {"cut inside the last page", [&s, pages](auto& d) { Put(d, s.db.substr(0, pages * kPage - 1000)); }, 5, true,
       true},
      // The first three pages are the schema and the two roots: every row
      // lies past the cut.
      {"cut at three pages", [&s](auto& d) { Put(d, s.db.substr(0, 3 * kPage)); }, 0, true, false},
      {"cut inside the third page", [&s](auto& d) { Put(d, s.db.substr(0, 3 * kPage - 1)); }, 0, true, false},
      {"cut inside the first page", [&s](auto& d) { Put(d, s.db.substr(0, 1000)); }, 0, true, false},
      {"first page zeroed", [&s](auto& d) { Put(d, ZeroPage(s.db, 0)); }, 0, true, false},
      // The values' root: no way leads to any row any more.
      {"second page zeroed", [&s](auto& d) { Put(d, ZeroPage(s.db, 1)); }, 0, true, false},
      // The keys' root: the rows themselves still read.
      {"third page zeroed", [&s](auto& d) { Put(d, ZeroPage(s.db, 2)); }, 5, true, true},
      {"last page zeroed", [&s, pages](auto& d) { Put(d, ZeroPage(s.db, pages - 1)); }, 5, true, true},
      // A log cut short loses only its unfinished commit: that is no damage.
      {"write-ahead log cut",
       [&s](auto& d) {
         Put(d, s.walDb);
         Write(d / "prefs.sqlite-wal", s.wal.substr(0, s.wal.size() - 100));
       },
       6, false, true},
      {"read-only folder, log without its index",
       [&s](auto& d) {
         Put(d, s.walDb);
         Write(d / "prefs.sqlite-wal", s.wal);
       },
       7, false, true, true},
      {"record stored as a number",
       [&s](auto& d) {
         Put(d, s.db);
         engine::PlayerPrefs::Open(d)->SetInt("SaveableData", 12345);
       },
       4, false, true},
      {"record stored as a float",
       [&s](auto& d) {
         Put(d, s.db);
         engine::PlayerPrefs::Open(d)->SetFloat("SaveableData", 1.5f);
       },
       4, false, true},
  };
}

TEST(DamagedStore, TheGameGoesOnFromTheNewestReadableRecordAndKeepsSaving) {
  const fs::path root = fs::temp_directory_path() / ("kestrabo-damaged-" + std::to_string(::getpid()));
  int n = 0;
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    const fs::path dir = root / std::to_string(n++);
    fs::create_directories(dir);
    damage.apply(dir);
    const std::string damaged = Read(dir / "prefs.sqlite");
    if (damage.readOnly) PrefsFaults::Inject(dir, PrefsFaults::Fault::kReadOnly);
    {
      LogCapture log;
      Game g(dir);
      EXPECT_EQ(g.Level(), damage.level) << ::testing::PrintToString(log.lines);
      EXPECT_EQ(g.prefs->GetInt("sound", -1), damage.settingsKept ? 1 : -1);
      EXPECT_EQ(!g.prefs->keptAside().empty(), damage.keptAside) << g.prefs->notice();
      if (damage.keptAside) {
        EXPECT_EQ(Read(g.prefs->keptAside()), damaged) << "kept byte for byte";
      }
      for (int i = 0; i < 3; ++i) g.save->IncreaseMoneyAndSave(1, false);
      if (damage.readOnly) {
        EXPECT_TRUE(g.save->saveFailing());
        EXPECT_EQ(g.prefs->saveFailures(), 3);
        EXPECT_EQ(log.Count("save: Progress not saved"), 1) << "said once";
        EXPECT_EQ(g.save->notice(), "Progress can't be saved: " + g.prefs->saveProblem());
        EXPECT_EQ(Read(dir / "prefs.sqlite"), damaged) << "a read-only folder is left as it is";
      } else {
        EXPECT_FALSE(g.save->saveFailing()) << g.prefs->notice();
        EXPECT_EQ(g.prefs->saveFailures(), 0);
      }
    }
    PrefsFaults::Clear();
    if (!damage.readOnly) {
      Game again(dir);
      EXPECT_EQ(again.Level(), damage.level) << "the next start finds the saved progress";
      EXPECT_TRUE(again.prefs->keptAside().empty()) << again.prefs->notice();
    }
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace kestrabo
