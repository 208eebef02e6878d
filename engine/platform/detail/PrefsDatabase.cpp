#include "engine/platform/detail/PrefsDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/platform/PlayerPrefs.h"

namespace engine::detail {

namespace {

// "KSTB": marks a file as ours, so a stranger's database at our path is
// recognised and kept aside rather than written into.
constexpr int32_t kApplicationId = 0x4B535442;

// The write-ahead log is folded into the store every few pages and cut back
// to this size when it restarts: a disk with a few hundred KB free keeps
// room for it, where the default (about 4 MB before a checkpoint) fills it.
constexpr int kLogPages = 16;
constexpr int64_t kLogBytes = 64 * 1024;

constexpr const char* kCreateSchema = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// The words a player is shown: a full disk is said as such, whichever
// write found it out (SQLite reports one met while growing its shared
// index as a plain I/O error).
std::string ErrorText(sqlite3* db, int rc) {
  const int primary = rc & 0xff;
  const int err = db && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN)
                      ? sqlite3_system_errno(db)
                      : 0;
  if (primary == SQLITE_FULL || err == ENOSPC || err == EDQUOT) return "the disk is full";
  if (err == EROFS) return "the folder is read-only";
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  if (text.empty()) text = sqlite3_errstr(rc);
  return text;
}

// What keeps an intact file from being opened or written: these say
// nothing about the file's contents. Every other failure at open is damage.
bool IsAccessProblem(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

PrefsDatabase::OpenStatus StatusOf(int rc) {
  return IsAccessProblem(rc) ? PrefsDatabase::OpenStatus::kUnavailable : PrefsDatabase::OpenStatus::kUnreadable;
}

// The page size bytes 16-17 of the header give: a power of two from 512 to
// 32768, or 1 for 65536; 0 for any other value.
uint32_t PageSizeOf(unsigned char high, unsigned char low) {
  const uint32_t v = (uint32_t{high} << 8) | low;
  if (v == 1) return 65536;
  return v >= 512 && v <= 32768 && (v & (v - 1)) == 0 ? v : 0;
}

// The fields of the 100-byte file header that SQLite reads as a choice
// rather than as damage: a write version above 2 opens the file read-only
// for good, a schema format above 4 refuses it as "unsupported". Every
// store is written by the SQLite we link, so such a value is a damaged
// byte. Empty when the header is sound (or too short to judge: SQLite
// judges those files itself).
std::string HeaderDamage(const std::filesystem::path& file) {
  unsigned char h[100];
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {};
  if (std::string_view(reinterpret_cast<const char*>(h), 16) != std::string_view("SQLite format 3\0", 16))
    return "it is not a database";
  if (!PageSizeOf(h[16], h[17])) return "its header is damaged (page size)";
  const auto version = [](unsigned char v) { return v == 1 || v == 2; };
  if (!version(h[18]) || !version(h[19])) return "its header is damaged (file format version)";
  if (h[21] != 64 || h[22] != 32 || h[23] != 32) return "its header is damaged (payload fractions)";
  const uint32_t schemaFormat = (uint32_t{h[44]} << 24) | (uint32_t{h[45]} << 16) | (uint32_t{h[46]} << 8) | h[47];
  if (schemaFormat > 4) return "its header is damaged (schema format)";
  return {};
}

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  if (text.size() > static_cast<size_t>(INT_MAX)) return false;
  return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  int n = sqlite3_column_bytes(stmt, column);
  return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

}  // namespace

struct PrefsDatabase::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  sqlite3_stmt* keys = nullptr;
  bool wal = false;  // a store file with a write-ahead log

  ~Impl() { Close(); }

  void Close() {
    for (sqlite3_stmt** s : {&get, &put, &erase, &eraseAll, &keys}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
    wal = false;
  }

  int Exec(const char* sql, std::string* error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && error) *error = (rc & 0xff) == SQLITE_ERROR && msg ? std::string(msg) : ErrorText(db, rc);
    sqlite3_free(msg);
    return rc;
  }

  // Runs a query returning one value in its first row.
  int QueryText(const char* sql, std::string* out, std::string* error) {
    Statement s;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s.stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_ROW) {
      *out = ColumnText(s.stmt, 0);
      return SQLITE_OK;
    }
    if (rc == SQLITE_DONE) {
      out->clear();
      return SQLITE_OK;
    }
    if (error) *error = ErrorText(db, rc);
    return rc;
  }

  int QueryInt(const char* sql, int64_t* out, std::string* error) {
    std::string text;
    int rc = QueryText(sql, &text, error);
    if (rc == SQLITE_OK) *out = std::strtoll(text.c_str(), nullptr, 10);
    return rc;
  }

  bool Prepare(std::string* error) {
    struct {
      sqlite3_stmt** target;
      const char* sql;
    } const list[] = {
        {&get, "SELECT value FROM prefs WHERE key = ?1"},
        {&put, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&erase, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll, "DELETE FROM prefs"},
        {&keys, "SELECT key FROM prefs ORDER BY key"},
    };
    for (const auto& item : list) {
      int rc = sqlite3_prepare_v3(db, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.target, nullptr);
      if (rc != SQLITE_OK) {
        if (error) *error = ErrorText(db, rc);
        return false;
      }
    }
    return true;
  }

  bool CreateSchema(std::string* error) {
    std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                      ";PRAGMA application_id = " + std::to_string(kApplicationId) +
                      ";PRAGMA user_version = " + std::to_string(PlayerPrefs::kFormatVersion) + ";COMMIT;";
    if (Exec(sql.c_str(), error) != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK", nullptr);
      return false;
    }
    return true;
  }
};

PrefsDatabase::PrefsDatabase() : impl_(std::make_unique<Impl>()) {}
PrefsDatabase::~PrefsDatabase() = default;

void PrefsDatabase::Close() {
  impl_->Close();
}

PrefsDatabase::OpenOutcome PrefsDatabase::OpenFile(const std::filesystem::path& file, int64_t maxSizeBytes) {
  Impl& d = *impl_;
  d.Close();
  auto fail = [&d](OpenStatus status, std::string reason) {
    d.Close();
    return OpenOutcome{status, std::move(reason)};
  };

  if (std::string damage = HeaderDamage(file); !damage.empty()) return fail(OpenStatus::kUnreadable, damage);
  int rc = sqlite3_open_v2(file.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(StatusOf(rc), ErrorText(d.db, rc));
  sqlite3_extended_result_codes(d.db, 1);
  sqlite3_busy_timeout(d.db, 2000);
  // Until the file has passed its checks, closing must not fold the
  // write-ahead log into it or delete the log: a file we keep aside is kept
  // with everything that belonged to it.
  sqlite3_db_config(d.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(d.db, "main") == 1) return fail(OpenStatus::kUnavailable, "the file is read-only");

  std::string error, check;
  rc = d.QueryText("PRAGMA integrity_check(1)", &check, &error);
  if (rc != SQLITE_OK) return fail(StatusOf(rc), error);
  if (check != "ok") return fail(OpenStatus::kUnreadable, "it failed its integrity check (" + check + ")");

  int64_t appId = 0, version = 0, objects = 0;
  if ((rc = d.QueryInt("PRAGMA application_id", &appId, &error)) != SQLITE_OK ||
      (rc = d.QueryInt("PRAGMA user_version", &version, &error)) != SQLITE_OK ||
      (rc = d.QueryInt("SELECT count(*) FROM sqlite_master", &objects, &error)) != SQLITE_OK)
    return fail(StatusOf(rc), error);

  const bool fresh = appId == 0 && version == 0 && objects == 0;
  if (!fresh) {
    if (appId != kApplicationId) return fail(OpenStatus::kUnreadable, "it is not a Kestrabo store");
    if (version > PlayerPrefs::kFormatVersion)
      return fail(OpenStatus::kNewer,
                  "it was written by a newer version of the game (format " + std::to_string(version) + ")");
    Statement probe;
    if (version < 1 ||
        sqlite3_prepare_v2(d.db, "SELECT key, value FROM prefs LIMIT 0", -1, &probe.stmt, nullptr) != SQLITE_OK)
      return fail(OpenStatus::kUnreadable, "its contents are not a preference table");
  }

  // Durable commits: the write-ahead log is synced on every commit, so a
  // committed value survives a killed process and a power cut.
  std::string mode;
  rc = d.QueryText("PRAGMA journal_mode = WAL", &mode, &error);
  if (rc != SQLITE_OK) return fail(StatusOf(rc), error);
  if (d.Exec("PRAGMA synchronous = FULL", &error) != SQLITE_OK) return fail(OpenStatus::kUnavailable, error);
  const std::string logLimits = "PRAGMA journal_size_limit = " + std::to_string(kLogBytes) +
                                ";PRAGMA wal_autocheckpoint = " + std::to_string(kLogPages);
  d.Exec(logLimits.c_str(), nullptr);
  d.wal = true;
  if (maxSizeBytes > 0) {
    int64_t pageSize = 4096;
    d.QueryInt("PRAGMA page_size", &pageSize, nullptr);
    int64_t pages = std::max<int64_t>(1, maxSizeBytes / std::max<int64_t>(pageSize, 512));
    std::string sql = "PRAGMA max_page_count = " + std::to_string(pages);
    d.Exec(sql.c_str(), nullptr);
  }

  sqlite3_db_config(d.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (fresh && !d.CreateSchema(&error)) return fail(OpenStatus::kUnavailable, error);
  if (!d.Prepare(&error)) return fail(OpenStatus::kUnavailable, error);
  // A long log an earlier game left (it ran out of room, or was killed)
  // goes into the store now, and the room it took is given back.
  d.Exec("PRAGMA wal_checkpoint(TRUNCATE)", nullptr);
  return {fresh ? OpenStatus::kCreated : OpenStatus::kOk, {}};
}

bool PrefsDatabase::OpenMemory(std::string* error) {
  Impl& d = *impl_;
  d.Close();
  int rc = sqlite3_open_v2(":memory:", &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = ErrorText(d.db, rc);
    d.Close();
    return false;
  }
  sqlite3_extended_result_codes(d.db, 1);
  if (!d.CreateSchema(error) || !d.Prepare(error)) {
    d.Close();
    return false;
  }
  return true;
}

namespace {

// A file: URI for SQLite, with the characters that have a meaning in URIs escaped.
std::string FileUri(const std::filesystem::path& file, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += buf;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + query;
}

PrefsBatch::Op RowOf(sqlite3_stmt* stmt) {
  PrefsBatch::Op op{PrefsBatch::Op::Kind::kSetString, ColumnText(stmt, 0), 0, 0.0, {}};
  switch (sqlite3_column_type(stmt, 1)) {
    case SQLITE_INTEGER:
      op.kind = PrefsBatch::Op::Kind::kSetInt;
      op.intValue = sqlite3_column_int64(stmt, 1);
      break;
    case SQLITE_FLOAT:
      op.kind = PrefsBatch::Op::Kind::kSetFloat;
      op.floatValue = sqlite3_column_double(stmt, 1);
      break;
    default:
      op.stringValue = ColumnText(stmt, 1);
      break;
  }
  return op;
}

// After a scan broke off: the rows one at a time, each by a lookup that
// touches only the pages on its own path, so a lost page loses only the rows
// on it. The keys come from the key index where it reads, and the row
// numbers are probed until a long run of them finds nothing.
void ReadRowsOneByOne(sqlite3* src, std::vector<PrefsBatch::Op>* rows, std::set<std::string>* seen) {
  auto take = [&](sqlite3_stmt* stmt) {
    if (sqlite3_step(stmt) != SQLITE_ROW) return false;
    PrefsBatch::Op op = RowOf(stmt);
    if (seen->insert(op.key).second) rows->push_back(std::move(op));
    return true;
  };
  std::vector<std::string> keys;
  Statement index, byKey, byRow;
  if (sqlite3_prepare_v2(src, "SELECT key FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key", -1, &index.stmt,
                         nullptr) == SQLITE_OK)
    while (sqlite3_step(index.stmt) == SQLITE_ROW) keys.push_back(ColumnText(index.stmt, 0));
  if (sqlite3_prepare_v2(src, "SELECT key, value FROM prefs WHERE key = ?1", -1, &byKey.stmt, nullptr) == SQLITE_OK)
    for (const std::string& key : keys) {
      if (seen->count(key)) continue;
      sqlite3_reset(byKey.stmt);
      if (BindText(byKey.stmt, 1, key)) take(byKey.stmt);
    }
  constexpr int kGiveUpAfter = 2000;
  if (sqlite3_prepare_v2(src, "SELECT key, value FROM prefs WHERE rowid = ?1", -1, &byRow.stmt, nullptr) != SQLITE_OK)
    return;
  for (sqlite3_int64 rowid = 1, misses = 0; misses < kGiveUpAfter; ++rowid) {
    sqlite3_reset(byRow.stmt);
    sqlite3_bind_int64(byRow.stmt, 1, rowid);
    misses = take(byRow.stmt) ? 0 : misses + 1;
  }
}

// Every row of the store file that reads, without writing anything next to
// it. A damaged page ends a scan, so the rows are read from both ends: what
// lies before and after the damage is kept. False when the file could not be
// read at all (then `error` says why and `*openFailed` whether it was the
// open itself); true with `*complete` false when some rows were lost.
bool ReadRows(const std::string& uri, std::vector<PrefsBatch::Op>* rows, bool* complete, bool* openFailed,
              std::string* error) {
  sqlite3* src = nullptr;
  int rc = sqlite3_open_v2(uri.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  *openFailed = false;
  *complete = false;
  bool any = false;
  std::set<std::string> seen;
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(src, 1);
    sqlite3_busy_timeout(src, 2000);
    sqlite3_db_config(src, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Lets a file shorter than its header says be read at all (the pages
    // still there), and a schema with a damaged entry be read past it. The
    // connection is read-only, so nothing can be written through it.
    sqlite3_exec(src, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
    for (const char* sql :
         {"SELECT key, value FROM prefs ORDER BY rowid", "SELECT key, value FROM prefs ORDER BY rowid DESC"}) {
      Statement s;
      rc = sqlite3_prepare_v2(src, sql, -1, &s.stmt, nullptr);
      if (rc != SQLITE_OK) break;  // no table to read: nothing from either end
      any = true;
      while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        PrefsBatch::Op op = RowOf(s.stmt);
        if (seen.insert(op.key).second) rows->push_back(std::move(op));
      }
      if (rc == SQLITE_DONE) {
        *complete = true;
        break;
      }
    }
    if (any && !*complete) ReadRowsOneByOne(src, rows, &seen);
  }
  if (!*complete && error) *error = ErrorText(src, rc);
  // A file that cannot be opened or whose first page does not read.
  *openFailed = !any && IsAccessProblem(rc);
  sqlite3_close_v2(src);
  return any;
}

// A private copy of the file with its write-ahead log, in the temporary
// folder: SQLite needs to make a shared index to read a log, which a
// read-only folder does not allow. Empty on failure.
std::filesystem::path CopyAside(const std::filesystem::path& file) {
  std::error_code ec;
  static int serial = 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path(ec) /
                                    ("kestrabo-read-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  if (ec || !std::filesystem::create_directories(dir, ec)) return {};
  const std::filesystem::path copy = dir / file.filename();
  std::filesystem::path wal = file;
  wal += "-wal";
  std::filesystem::path walCopy = copy;
  walCopy += "-wal";
  if (!std::filesystem::copy_file(file, copy, ec) ||
      (std::filesystem::exists(wal) && !std::filesystem::copy_file(wal, walCopy, ec))) {
    std::filesystem::remove_all(dir, ec);
    return {};
  }
  return copy;
}

// The page size the file's length and the page count in its header agree
// on, when it is not the one the header gives (and is one SQLite allows):
// every store of ours is a whole number of pages.
std::vector<uint32_t> OtherPageSizes(const std::filesystem::path& file) {
  unsigned char h[32] = {};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {};
  const uint64_t pages = (uint64_t{h[28]} << 24) | (uint64_t{h[29]} << 16) | (uint64_t{h[30]} << 8) | h[31];
  std::error_code ec;
  const uint64_t length = std::filesystem::file_size(file, ec);
  if (ec || pages == 0 || length % pages != 0) return {};
  const uint64_t size = length / pages;
  if (size < 512 || size > 65536 || (size & (size - 1)) != 0 || size == PageSizeOf(h[16], h[17])) return {};
  return {static_cast<uint32_t>(size)};
}

// The page sizes to read a file with: the header's own when it is one
// SQLite allows, else every one of them, the usual one first.
std::vector<uint32_t> PageSizesToTry(const std::filesystem::path& file) {
  unsigned char h[18] = {};
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(h), sizeof h);
  if (const uint32_t own = PageSizeOf(h[16], h[17])) return {own};
  // The size the file's length gives first, then the usual one, then the rest.
  std::vector<uint32_t> sizes = OtherPageSizes(file);
  if (sizes.empty() || sizes[0] != 4096) sizes.push_back(4096);
  for (uint32_t size = 512; size <= 65536; size *= 2)
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
  return sizes;
}

// Sets the header fields HeaderDamage checks to the values every store of
// ours has: `pageSize`, write-ahead log versions, the fixed payload
// fractions and the newest schema format.
bool RepairHeader(const std::filesystem::path& file, uint32_t pageSize) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  const auto put = [&f](std::streamoff at, std::string_view bytes) {
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  };
  put(0, std::string_view("SQLite format 3\0", 16));
  const uint32_t stored = pageSize == 65536 ? 1 : pageSize;
  const char size[2] = {static_cast<char>(stored >> 8), static_cast<char>(stored & 0xff)};
  put(16, std::string_view(size, 2));
  put(18, std::string_view("\x02\x02", 2));
  put(21, std::string_view("\x40\x20\x20", 3));
  put(44, std::string_view("\x00\x00\x00\x04", 4));
  return static_cast<bool>(f.flush());
}

// The best of reading a copy of `file` with its header repaired, once for
// each of `pageSizes`; false when no attempt read at all.
bool ReadWithHeaderRepaired(const std::filesystem::path& file, const std::vector<uint32_t>& pageSizes,
                            PrefsDatabase::Salvaged* out) {
  const std::filesystem::path copy = CopyAside(file);
  if (copy.empty()) return false;
  bool read = false, openFailed = false;
  for (const uint32_t pageSize : pageSizes) {
    PrefsDatabase::Salvaged attempt;
    if (!RepairHeader(copy, pageSize)) break;
    if (!ReadRows(FileUri(copy, "mode=ro"), &attempt.rows, &attempt.complete, &openFailed, &attempt.error)) continue;
    if (!read || attempt.complete || attempt.rows.size() > out->rows.size()) *out = std::move(attempt);
    read = true;
    if (out->complete) break;
  }
  std::error_code ec;
  std::filesystem::remove_all(copy.parent_path(), ec);
  return read;
}

}  // namespace

PrefsDatabase::Salvaged PrefsDatabase::Salvage(const std::filesystem::path& file) {
  Salvaged out;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    out.complete = true;
    return out;
  }
  bool openFailed = false;
  const bool damagedHeader = !HeaderDamage(file).empty();
  // The rows behind a damaged header byte are whole: a copy with the
  // header's fixed fields set right reads them. A lost page size is found
  // by trying each: only the right one reads every row.
  if (damagedHeader && ReadWithHeaderRepaired(file, PageSizesToTry(file), &out)) return out;
  if (ReadRows(FileUri(file, "mode=ro"), &out.rows, &out.complete, &openFailed, &out.error) || !openFailed) {
    // A page size that is allowed but wrong reads as damage throughout:
    // the size the file's length and page count give reads every row.
    Salvaged other;
    const std::vector<uint32_t> sizes = OtherPageSizes(file);
    if (!out.complete && !damagedHeader && !sizes.empty() && ReadWithHeaderRepaired(file, sizes, &other) &&
        other.complete)
      return other;
    return out;
  }
  // Opened where it lies, the file cannot be read (a read-only folder
  // without the log's shared index): a copy elsewhere reads with its log.
  if (const std::filesystem::path copy = CopyAside(file); !copy.empty()) {
    std::string copyError;
    const bool read = ReadRows(FileUri(copy, "mode=ro"), &out.rows, &out.complete, &openFailed, &copyError);
    std::filesystem::remove_all(copy.parent_path(), ec);
    if (read) {
      out.error = copyError;
      return out;
    }
  }
  // Last resort: the file as it stands, without its log.
  std::string immutableError;
  std::filesystem::path wal = file;
  wal += "-wal";
  if (ReadRows(FileUri(file, "immutable=1"), &out.rows, &out.complete, &openFailed, &immutableError) &&
      std::filesystem::file_size(wal, ec) > 0 && !ec) {
    out.complete = false;
    out.error = "the newest changes in its log could not be read";
  }
  return out;
}

bool PrefsDatabase::BuildFile(const std::filesystem::path& file, const std::vector<PrefsBatch::Op>& rows,
                              std::string* error) {
  PrefsDatabase out;
  Impl& d = *out.impl_;
  const int rc = sqlite3_open_v2(file.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = ErrorText(d.db, rc);
    return false;
  }
  sqlite3_extended_result_codes(d.db, 1);
  // A rollback journal, deleted at each commit: once the rows are in, the
  // file stands alone and can be renamed into place.
  return d.Exec("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", error) == SQLITE_OK &&
         d.CreateSchema(error) && d.Prepare(error) && out.Apply(rows, false, error);
}

bool PrefsDatabase::OpenWithRows(const std::vector<PrefsBatch::Op>& rows, std::string* error) {
  return OpenMemory(error) && Apply(rows, false, error);
}

bool PrefsDatabase::Rows(std::vector<PrefsBatch::Op>* rows, std::string* error) const {
  Impl& d = *impl_;
  Statement s;
  int rc = sqlite3_prepare_v2(d.db, "SELECT key, value FROM prefs", -1, &s.stmt, nullptr);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) rows->push_back(RowOf(s.stmt));
  if (rc == SQLITE_DONE) return true;
  if (error) *error = ErrorText(d.db, rc);
  return false;
}

std::optional<PrefsValue> PrefsDatabase::Get(std::string_view key, std::string* error) const {
  Impl& d = *impl_;
  if (!d.get) return std::nullopt;
  sqlite3_reset(d.get);
  if (!BindText(d.get, 1, key)) return std::nullopt;
  int rc = sqlite3_step(d.get);
  std::optional<PrefsValue> result;
  if (rc == SQLITE_ROW) {
    switch (sqlite3_column_type(d.get, 0)) {
      case SQLITE_INTEGER:
        result = PrefsValue(static_cast<int64_t>(sqlite3_column_int64(d.get, 0)));
        break;
      case SQLITE_FLOAT:
        result = PrefsValue(sqlite3_column_double(d.get, 0));
        break;
      default:
        result = PrefsValue(ColumnText(d.get, 0));
        break;
    }
  } else if (rc != SQLITE_DONE && error) {
    *error = ErrorText(d.db, rc);
  }
  sqlite3_reset(d.get);
  sqlite3_clear_bindings(d.get);
  return result;
}

std::vector<std::string> PrefsDatabase::Keys(std::string* error) const {
  Impl& d = *impl_;
  std::vector<std::string> out;
  if (!d.keys) return out;
  sqlite3_reset(d.keys);
  int rc;
  while ((rc = sqlite3_step(d.keys)) == SQLITE_ROW) out.push_back(ColumnText(d.keys, 0));
  if (rc != SQLITE_DONE && error) *error = ErrorText(d.db, rc);
  sqlite3_reset(d.keys);
  return out;
}

bool PrefsDatabase::Apply(const std::vector<PrefsBatch::Op>& ops, bool deleteAllFirst, std::string* error) {
  Impl& d = *impl_;
  if (!d.db) {
    if (error) *error = "the store is closed";
    return false;
  }
  const int rc = ApplyOnce(ops, deleteAllFirst, error);
  if (rc == SQLITE_OK) return true;
  if (!d.wal || ((rc & 0xff) != SQLITE_FULL && (rc & 0xff) != SQLITE_IOERR)) return false;
  // Out of room (or a write that failed on its way): the log is folded into
  // the store and cut to nothing, which gives its room back, and the write
  // is tried once more. Without this a log grown on a nearly full disk
  // would keep every later save from finding room.
  d.Exec("PRAGMA wal_checkpoint(TRUNCATE)", nullptr);
  return ApplyOnce(ops, deleteAllFirst, error) == SQLITE_OK;
}

int PrefsDatabase::ApplyOnce(const std::vector<PrefsBatch::Op>& ops, bool deleteAllFirst, std::string* error) {
  Impl& d = *impl_;
  int failed = SQLITE_OK;
  auto run = [&d, &failed, error](sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) {
      if (error) *error = ErrorText(d.db, rc);
      failed = rc;
      return false;
    }
    return true;
  };

  if (int rc = d.Exec("BEGIN IMMEDIATE", error); rc != SQLITE_OK) return rc;
  bool ok = !deleteAllFirst || run(d.eraseAll);
  for (const auto& op : ops) {
    if (!ok) break;
    sqlite3_stmt* stmt = op.kind == PrefsBatch::Op::Kind::kDelete ? d.erase : d.put;
    if (!BindText(stmt, 1, op.key)) {
      if (error) *error = "a key is too long";
      failed = SQLITE_TOOBIG;
      ok = false;
      break;
    }
    bool bound = true;
    switch (op.kind) {
      case PrefsBatch::Op::Kind::kSetInt:
        bound = sqlite3_bind_int64(stmt, 2, op.intValue) == SQLITE_OK;
        break;
      case PrefsBatch::Op::Kind::kSetFloat:
        bound = sqlite3_bind_double(stmt, 2, op.floatValue) == SQLITE_OK;
        break;
      case PrefsBatch::Op::Kind::kSetString:
        bound = BindText(stmt, 2, op.stringValue);
        break;
      case PrefsBatch::Op::Kind::kDelete:
        break;
    }
    if (!bound) {
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      if (error) *error = "a value is too large";
      failed = SQLITE_TOOBIG;
      ok = false;
      break;
    }
    ok = run(stmt);
  }
  if (ok) {
    failed = d.Exec("COMMIT", error);
    ok = failed == SQLITE_OK;
  }
  // A failed COMMIT may already have rolled back; make sure nothing of the
  // batch stays half-applied either way.
  if (!ok && !sqlite3_get_autocommit(d.db)) d.Exec("ROLLBACK", nullptr);
  return ok ? SQLITE_OK : failed;
}

}  // namespace engine::detail
