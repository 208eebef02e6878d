/*
 * Checks the PlayerPrefs key-value store against real SQLite files in temporary folders: values
 * coming back after a reopen, batches that apply whole or not at all, unreadable files, and stores
 * that can't be written. A store holds its file for as long as the object lives, so the tests end
 * a scope, call reset or let a temporary die before they reopen it or compare its bytes. Write
 * results carry two separate answers: `ok` when the running game sees the new value, `persisted`
 * when it also reached the file. An unwritable store still answers reads and, in snapshot or
 * memory mode, takes changes that end with the object.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "tests/engine/platform/PrefsTestSupport.h"

namespace engine {
namespace {

using test::LogCapture;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Reads a pragma straight from the file, behind the store's back.
std::string RawPragma(const std::filesystem::path& file, const std::string& pragma) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  // The column text belongs to the statement and dies with sqlite3_finalize, so it is copied into
  // `out` first.
  if (sqlite3_prepare_v2(db, ("PRAGMA " + pragma).c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  // The statement goes before the connection: sqlite3_close refuses to close while a statement is
  // still alive.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

TEST(PlayerPrefs, ValuesSurviveReopen) {
  TempFolder dir;
  const std::string bigValue(1 << 20, 'x');
  // Keys and values are std::string because some hold a nul byte. Those are built with an explicit
  // length (10 for the key, 3 for the value), since the plain constructor would stop at the nul
  // and store just "nul" and "a".
  struct Case {
    std::string key, value;
  } const strings[] = {
      {"SaveableData", "AAEAAAD/////AQAAAAAAAAAMAgAAAA=="},
      {"it's \"quoted\"; DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
      {"", "empty key"},
      {"unicode ключ 鍵", "значение ✓"},
      {std::string("nul\0inside", 10), std::string("a\0b", 3)},
      {"big", bigValue},
      {"empty value", ""},
  };
  {
    // This store must be gone before the reopen below, or the second opening would find the file
    // held and get a snapshot.
    auto prefs = PlayerPrefs::Open(dir.path());
    ASSERT_TRUE(prefs->persistent()) << prefs->notice();
    EXPECT_TRUE(prefs->notice().empty());
    for (const auto& c : strings) EXPECT_TRUE(prefs->SetString(c.key, c.value).persisted) << c.key;
    EXPECT_TRUE(prefs->SetInt("sound", 0));
    EXPECT_TRUE(prefs->SetInt("music", 1));
    EXPECT_TRUE(prefs->SetInt("min", INT32_MIN));
    EXPECT_TRUE(prefs->SetFloat("volume", 0.25f));
    EXPECT_TRUE(prefs->SetString("SaveableData", "second write wins"));
  }
  auto prefs = PlayerPrefs::Open(dir.path());
  ASSERT_TRUE(prefs->persistent());
  for (const auto& c : strings) {
    if (c.key == "SaveableData") continue;
    // The default "missing" tells a stored empty string from an absent key. The default 7 for
    // "sound" does the same for a stored 0.
    EXPECT_EQ(prefs->GetString(c.key, "missing"), c.value) << c.key;
  }
  EXPECT_EQ(prefs->GetString("SaveableData"), "second write wins");
  EXPECT_EQ(prefs->GetInt("sound", 7), 0);
  EXPECT_EQ(prefs->GetInt("music"), 1);
  EXPECT_EQ(prefs->GetInt("min"), INT32_MIN);
  EXPECT_FLOAT_EQ(prefs->GetFloat("volume"), 0.25f);
  // Seven string keys plus sound, music, min and volume make 11. The second write to
  // "SaveableData" replaces its row and adds none.
  EXPECT_EQ(prefs->Keys().size(), std::size(strings) + 4);

  // The file says what it is and keeps a write-ahead log.
  prefs.reset();
  EXPECT_EQ(RawPragma(dir / "prefs.sqlite", "user_version"), std::to_string(PlayerPrefs::kFormatVersion));
  EXPECT_EQ(RawPragma(dir / "prefs.sqlite", "application_id"), std::to_string(0x4B535442));
  // WAL mode is recorded in the database file itself, which is why a fresh connection can still
  // report it.
  EXPECT_EQ(RawPragma(dir / "prefs.sqlite", "journal_mode"), "wal");
}

TEST(PlayerPrefs, KindsPresenceAndDeletion) {
  auto prefs = PlayerPrefs::OpenInMemory();
  EXPECT_FALSE(prefs->persistent());
  EXPECT_FALSE(prefs->HasKey("hdgraphics"));
  EXPECT_EQ(prefs->GetInt("hdgraphics", 5), 5);

  auto r = prefs->SetInt("hdgraphics", 1);
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.persisted);
  prefs->SetString("name", "12");
  // A key of another kind reads as absent, but it is there.
  EXPECT_TRUE(prefs->HasKey("name"));
  // Text isn't parsed into a number: "12" read as an int gives the default -1, not 12. Likewise
  // the int 1 isn't widened for FindFloat below.
  EXPECT_EQ(prefs->GetInt("name", -1), -1);
  EXPECT_EQ(prefs->GetString("hdgraphics", "default"), "default");
  EXPECT_FALSE(prefs->FindFloat("hdgraphics"));
  // A kind may change on overwrite.
  prefs->SetInt("name", 3);
  EXPECT_EQ(prefs->GetInt("name"), 3);
  // NaN is refused and leaves no key behind. SQLite has no NaN of its own and would turn it into
  // NULL.
  EXPECT_FALSE(prefs->SetFloat("nan", std::nanf("")).ok);
  EXPECT_FALSE(prefs->HasKey("nan"));

  EXPECT_TRUE(prefs->DeleteKey("hdgraphics"));
  // Deleting an absent key counts as success, since the key is gone either way.
  EXPECT_TRUE(prefs->DeleteKey("never there"));
  EXPECT_FALSE(prefs->HasKey("hdgraphics"));
  EXPECT_TRUE(prefs->HasKey("name"));
  EXPECT_TRUE(prefs->DeleteAll());
  EXPECT_TRUE(prefs->Keys().empty());
}

TEST(PlayerPrefs, BatchIsOneTransaction) {
  TempFolder dir;
  PlayerPrefs::Options small;
  small.maxSizeBytes = 64 * 1024;
  {
    auto prefs = PlayerPrefs::Open(dir.path(), small);
    ASSERT_TRUE(prefs->persistent());
    EXPECT_TRUE(prefs->SetStrings({{"newest", "record 1"}, {"previous", "record 0"}}).persisted);
    PrefsBatch batch;
    // "stale" was never set, so this also shows that deleting an absent key doesn't fail the
    // batch.
    batch.SetString("newest", "record 2").SetString("previous", "record 1").DeleteKey("stale").SetInt("saves", 2);
    EXPECT_TRUE(prefs->Commit(batch));

    // The second entry does not fit: the first must not be applied either.
    PrefsBatch tooBig;
    // The small entry comes first on purpose: if entries were applied one by one, "record 3" would
    // already be in place when the 256 KiB value hits the 64 KiB limit.
    tooBig.SetString("newest", "record 3").SetString("previous", std::string(256 * 1024, 'z'));
    LogCapture log;
    auto r = prefs->Commit(tooBig);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.persisted);
    EXPECT_NE(r.error.find("full"), std::string::npos) << r.error;
    EXPECT_EQ(prefs->GetString("newest"), "record 2");
    ASSERT_EQ(log.lines.size(), 1u);
    // Repeating the same failure does not flood the log.
    EXPECT_FALSE(prefs->Commit(tooBig).ok);
    EXPECT_EQ(log.lines.size(), 1u);
  }
  // Reading through a new store shows that the rollback holds in the file too, not just in the
  // values the first store kept in memory.
  auto prefs = PlayerPrefs::Open(dir.path(), small);
  EXPECT_EQ(prefs->GetString("newest"), "record 2");
  EXPECT_EQ(prefs->GetString("previous"), "record 1");
  EXPECT_EQ(prefs->GetInt("saves"), 2);
}

TEST(PlayerPrefs, FailedWriteKeepsPreviousValue) {
  TempFolder dir;
  PlayerPrefs::Options small;
  small.maxSizeBytes = 64 * 1024;
  {
    auto prefs = PlayerPrefs::Open(dir.path(), small);
    ASSERT_TRUE(prefs->SetString("SaveableData", "good record"));
    LogCapture log;
    auto r = prefs->SetString("SaveableData", std::string(512 * 1024, 'q'));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(prefs->GetString("SaveableData"), "good record");
    EXPECT_EQ(log.lines.size(), 1u);
    // The store keeps working after a failure.
    EXPECT_TRUE(prefs->SetString("SaveableData", "better record").persisted);
  }
  // Opened without the small limit: the size cap is an option of the opening, and a store written
  // under one opens under the defaults.
  EXPECT_EQ(PlayerPrefs::Open(dir.path())->GetString("SaveableData"), "better record");
}

TEST(PlayerPrefs, ReadOnlyFolderIsReportedAndNothingChanges) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempFolder dir;
  // The temporary store closes at the end of this statement, so the bytes read next are those of a
  // store at rest.
  PlayerPrefs::Open(dir.path())->SetString("SaveableData", "kept");
  const std::string before = ReadFile(dir / "prefs.sqlite");
  // Without write permission on the folder SQLite can't create its log files beside the database;
  // execute permission stays so that the file can still be reached by name.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::filesystem::permissions(dir / "prefs.sqlite", std::filesystem::perms::owner_read);

  auto prefs = PlayerPrefs::Open(dir.path());
  EXPECT_FALSE(prefs->persistent());
  EXPECT_FALSE(prefs->notice().empty());
  EXPECT_EQ(prefs->GetString("SaveableData"), "kept");
  EXPECT_FALSE(prefs->SetString("SaveableData", "new").persisted);
  prefs.reset();
  EXPECT_EQ(ReadFile(dir / "prefs.sqlite"), before);
}

// Files that are not a store of ours, in the forms they come in.
std::string ForeignDatabase(const TempFolder& dir) {
  auto file = dir / "foreign.db";
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE photos(id INTEGER, data BLOB); INSERT INTO photos VALUES(1, x'00ff');", nullptr,
               nullptr, nullptr);
  // Closed before reading, so the bytes are a complete and valid database that merely holds
  // somebody else's table.
  sqlite3_close(db);
  return ReadFile(file);
}

std::string DamagedStore(const TempFolder& dir) {
  auto sub = dir / "damaged";
  {
    auto prefs = PlayerPrefs::Open(sub);
    PrefsBatch batch;
    // 400 values of 120 bytes are 48,000 bytes, enough to spread over many 4096-byte pages and
    // give the loop below something to damage.
    for (int i = 0; i < 400; ++i) batch.SetString("key" + std::to_string(i), std::string(120, 'a' + i % 26));
    prefs->Commit(batch);
  }
  // The store has closed by now, so its records are in the main file and not just in the log. The
  // damage starts at page index 1, which leaves the file header intact: the file still looks like
  // a store until its inner pages are read.
  std::string bytes = ReadFile(sub / "prefs.sqlite");
  // Scribble over the page headers of the table's inner pages.
  for (size_t page = 1; page * 4096 + 64 < bytes.size(); ++page)
    for (size_t i = 0; i < 12; ++i) bytes[page * 4096 + i] = static_cast<char>(0xA5);
  return bytes;
}

TEST(PlayerPrefs, UnreadableStoreIsKeptAside) {
  TempFolder scratch;
  // 15 characters, the nul and 84 filler bytes make 100, the exact size of an SQLite header. The
  // signature is right, but the file ends where the first page should go on. The nul is appended
  // as a char because a literal would end at it.
  std::string validHeader = std::string("SQLite format 3") + '\0' + std::string(84, '\x10');
  struct Case {
    const char* name;
    std::string bytes;
  } const cases[] = {
      {"garbage", std::string(5000, '\x7f')},   {"text", "sound=1\nmusic=0\n"},
      {"truncated header", validHeader},        {"someone else's database", ForeignDatabase(scratch)},
      {"damaged pages", DamagedStore(scratch)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    WriteFile(dir / "prefs.sqlite", c.bytes);
    // A log lying beside the bad file has to move away with it, under the same new name plus
    // "-wal". Left in place, it would sit next to the fresh database as if it were that one's log.
    WriteFile(dir / "prefs.sqlite-wal", "an old log");
    {
      LogCapture log;
      auto prefs = PlayerPrefs::Open(dir.path());
      ASSERT_TRUE(prefs->persistent()) << prefs->notice();
      ASSERT_FALSE(prefs->keptAside().empty());
      EXPECT_EQ(ReadFile(prefs->keptAside()), c.bytes);
      EXPECT_EQ(ReadFile(prefs->keptAside().string() + "-wal"), "an old log");
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find(prefs->keptAside().string()), std::string::npos) << log.lines[0];
      // The notice for the player is the log line without its "prefs: " prefix, so the two texts
      // can't drift apart.
      EXPECT_EQ(prefs->notice(), log.lines[0].substr(std::string("prefs: ").size()));
      // The "text" case contains "sound=1", yet nothing is salvaged from a file set aside: the new
      // store starts empty.
      EXPECT_FALSE(prefs->HasKey("sound"));
      EXPECT_TRUE(prefs->SetInt("sound", 1).persisted);
    }
    // The replacement is an ordinary store, so the next opening sets nothing aside and finds the
    // value just written.
    auto again = PlayerPrefs::Open(dir.path());
    EXPECT_TRUE(again->keptAside().empty());
    EXPECT_EQ(again->GetInt("sound"), 1);
  }
}

TEST(PlayerPrefs, KeptAsideFilesAreNeverReplaced) {
  TempFolder dir;
  WriteFile(dir / "prefs.sqlite", "first bad file");
  auto first = PlayerPrefs::Open(dir.path())->keptAside();
  WriteFile(dir / "prefs.sqlite", "second bad file");
  // The two openings follow at once, so the name of the second kept file has to differ even when
  // hardly any time has passed.
  auto second = PlayerPrefs::Open(dir.path())->keptAside();
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadFile(first), "first bad file");
  EXPECT_EQ(ReadFile(second), "second bad file");
}

TEST(PlayerPrefs, EmptyFileIsANewStore) {
  TempFolder dir;
  // SQLite takes a zero-length file as an empty database, so there is nothing to keep and no
  // notice to give.
  WriteFile(dir / "prefs.sqlite", "");
  auto prefs = PlayerPrefs::Open(dir.path());
  EXPECT_TRUE(prefs->persistent());
  EXPECT_TRUE(prefs->keptAside().empty());
  EXPECT_TRUE(prefs->notice().empty());
}

TEST(PlayerPrefs, NewerFormatIsReadButNotWritten) {
  TempFolder dir;
  PlayerPrefs::Open(dir.path())->SetString("SaveableData", "from the future");
  {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "prefs.sqlite").c_str(), &db);
    // Raises the version behind the store's back, leaving the data as it was. The bytes to compare
    // are read after this, so they include the 99.
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  const std::string before = ReadFile(dir / "prefs.sqlite");
  auto prefs = PlayerPrefs::Open(dir.path());
  EXPECT_EQ(prefs->storage(), PlayerPrefs::Storage::kSnapshot);
  EXPECT_TRUE(prefs->keptAside().empty());
  EXPECT_NE(prefs->notice().find("newer"), std::string::npos);
  EXPECT_EQ(prefs->GetString("SaveableData"), "from the future");
  auto r = prefs->SetString("SaveableData", "old game");
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.persisted);
  // A snapshot answers with its own change while the file keeps the old value, as the byte
  // comparison at the end shows.
  EXPECT_EQ(prefs->GetString("SaveableData"), "old game");
  prefs.reset();
  EXPECT_EQ(ReadFile(dir / "prefs.sqlite"), before);
}

TEST(PlayerPrefs, SecondGameOnTheSameStoreDoesNotWrite) {
  TempFolder dir;
  auto first = PlayerPrefs::Open(dir.path());
  ASSERT_TRUE(first->SetString("SaveableData", "first game"));

  LogCapture log;
  // Both stores live in this one process, so the mark that a store is held must work within a
  // process as well as between two.
  auto second = PlayerPrefs::Open(dir.path());
  EXPECT_EQ(second->storage(), PlayerPrefs::Storage::kSnapshot);
  EXPECT_TRUE(second->heldElsewhere());
  EXPECT_FALSE(first->heldElsewhere());
  EXPECT_NE(second->notice().find("Another Kestrabo game"), std::string::npos) << second->notice();
  EXPECT_EQ(second->notice().find("close the other game"), std::string::npos) << "no advice that does not hold";
  EXPECT_TRUE(log.lines.empty()) << "the game says what follows, once";
  EXPECT_EQ(second->GetString("SaveableData"), "first game");
  auto r = second->SetString("SaveableData", "second game");
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.persisted);

  // The first game goes on saving; the second's change never reaches the file.
  EXPECT_TRUE(first->SetString("SaveableData", "first game, later").persisted);
  EXPECT_EQ(first->GetString("SaveableData"), "first game, later");
  // Both holders go before the third opening, which can be persistent only once the file is free.
  second.reset();
  first.reset();
  auto third = PlayerPrefs::Open(dir.path());
  EXPECT_TRUE(third->persistent());
  EXPECT_EQ(third->GetString("SaveableData"), "first game, later");
}

TEST(PlayerPrefs, CommittedWriteSurvivesAKilledProcess) {
  TempFolder dir;
  // Closed before the fork, because an SQLite connection must not be carried into a child process.
  PlayerPrefs::Open(dir.path())->SetString("SaveableData", "before");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child makes no test assertions; it reports through the way it dies. A persisted write
    // ends in SIGKILL, a failed one in a normal exit with 1, which WIFSIGNALED tells apart in the
    // parent.
    auto prefs = PlayerPrefs::Open(dir.path());
    bool ok = prefs->SetStrings({{"SaveableData", "after"}, {"previous", "before"}}).persisted;
    // Die without closing anything, as a killed game would.
    if (ok) ::raise(SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  // Waiting also makes sure the child is dead, and its file locks with it, before the parent opens
  // the store.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child's write failed";
  auto prefs = PlayerPrefs::Open(dir.path());
  EXPECT_TRUE(prefs->persistent()) << "the dead game's lock must not linger: " << prefs->notice();
  EXPECT_EQ(prefs->GetString("SaveableData"), "after");
  EXPECT_EQ(prefs->GetString("previous"), "before");
}

TEST(PlayerPrefs, FolderThatCannotBeMadeFallsBackToMemory) {
  TempFolder dir;
  WriteFile(dir / "a file", "not a folder");
  LogCapture log;
  // A regular file stands where a parent folder is needed, so creating the folder fails for the
  // superuser too and this test needs no skip.
  auto prefs = PlayerPrefs::Open(dir / "a file" / "kestrabo");
  EXPECT_EQ(prefs->storage(), PlayerPrefs::Storage::kMemory);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_FALSE(prefs->notice().empty());
  auto r = prefs->SetInt("music", 0);
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.persisted);
  EXPECT_EQ(prefs->GetInt("music", 1), 0);
}

TEST(PlayerPrefs, UserStoreHonoursTheGivenFolder) {
  TempFolder dir;
  auto prefs = PlayerPrefs::OpenUserStore("kestrabo", dir / "data");
  EXPECT_TRUE(prefs->persistent());
  // The folder didn't exist beforehand and is created. The file sits directly in it: the name
  // passed as first argument adds no subfolder when a folder is given.
  EXPECT_EQ(prefs->file(), dir / "data" / "prefs.sqlite");
}

}  // namespace
}  // namespace engine
