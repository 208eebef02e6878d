/*
 * Keeps typed values under string keys in a database file and falls back to a copy in memory when
 * that file cannot be used. OpenFolder and RetryFile both go through AttachFile, which takes the
 * lock, finishes an interrupted repair, opens the store, repairs a damaged one and only then
 * points db_ at the file. Changes pass through Write, which first gives RetryFile its chance and
 * then reports whether the change was persisted. Between calls, storage_ tells where the values
 * live, retry_ whether the file may be tried again, and problem_ why saving fails.
 */
#include "engine/platform/PlayerPrefs.h"

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/RegularFile.h"
#include "engine/platform/detail/FileLock.h"
#include "engine/platform/detail/PrefsDatabase.h"
#include "engine/platform/detail/PrefsFaults.h"
#include "engine/platform/web/BrowserStorage.h"

namespace engine {

namespace {

constexpr std::string_view kLog = "prefs";
// SQLite finds these files by the database's name plus the suffix, so whoever renames or removes a
// store has to treat them along with it.
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};
// Next to the store while a damaged store is being replaced.
constexpr std::string_view kRepairMarker = ".repair";

// Appends to the whole file name and keeps the extension: prefs.sqlite with "-wal" gives
// prefs.sqlite-wal.
std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix) {
  std::filesystem::path out = p;
  out += std::string(suffix);
  return out;
}

// prefs.sqlite -> prefs.sqlite.unreadable-20240131-120501 (then -2, -3...):
// a new name every time, so an earlier kept-aside file is never replaced.
std::filesystem::path AsideName(const std::filesystem::path& file) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  // UTC, so a change of time zone or daylight saving does not shift the names.
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::filesystem::path base = WithSuffix(file, fmt::format(".unreadable-{}", stamp));
  std::filesystem::path candidate = base;
  std::error_code ec;
  // The log's name is tested too: a "-wal" left from an earlier file would otherwise be
  // overwritten when the logs are moved, or be paired with the wrong database.
  for (int n = 2; std::filesystem::exists(candidate, ec) || std::filesystem::exists(WithSuffix(candidate, "-wal"), ec);
       ++n)
    candidate = WithSuffix(base, fmt::format("-{}", n));
  return candidate;
}

// A steady clock, so setting the system time neither hurries nor blocks the next retry. Only
// differences between two readings mean anything.
double SecondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Both objects exist from the start and db_ is only ever replaced by another live one, so the
// methods below use them without null checks.
PlayerPrefs::PlayerPrefs()
    : db_(std::make_unique<detail::PrefsDatabase>()), lock_(std::make_unique<detail::FileLock>()) {}

PlayerPrefs::~PlayerPrefs() {
  // Close the database before letting go of the lock, so the next game
  // never sees our connection still open.
  db_->Close();
  lock_->Release();
}

// A failure is logged but the object is still returned, so callers need no null check.
std::unique_ptr<PlayerPrefs> PlayerPrefs::OpenInMemory() {
  std::unique_ptr<PlayerPrefs> prefs(new PlayerPrefs());
  std::string error;
  if (!prefs->db_->OpenMemory(&error)) Log::Write(kLog, "Could not create an in-memory store: " + error);
  return prefs;
}

std::unique_ptr<PlayerPrefs> PlayerPrefs::Open(const std::filesystem::path& folder) {
  return Open(folder, Options{});
}

std::unique_ptr<PlayerPrefs> PlayerPrefs::Open(const std::filesystem::path& folder, const Options& options) {
  std::unique_ptr<PlayerPrefs> prefs(new PlayerPrefs());
  prefs->OpenFolder(folder, options);
  return prefs;
}

// A given dataDir wins and is used as it stands, without folderName added to it.
std::unique_ptr<PlayerPrefs> PlayerPrefs::OpenUserStore(std::string_view folderName,
                                                        const std::filesystem::path& dataDir) {
  if (!dataDir.empty()) return Open(dataDir);
  if (auto dir = Paths::UserDataDir(folderName)) return Open(*dir);
  auto prefs = OpenInMemory();
  // Makes Write count each change as a failed save and hand back problem_ as its error, although
  // the values are kept in memory.
  prefs->wantsFile_ = true;
  prefs->problem_ = "there is no folder for saved data";
  prefs->SetNotice("There is no folder for saved data (neither XDG_DATA_HOME nor HOME is set); progress is not saved.");
  return prefs;
}

// The members are set before AttachFile because it reads them. When another game holds the lock,
// AttachFile sets notice_ itself and leaves why empty, so nothing is added here.
void PlayerPrefs::OpenFolder(const std::filesystem::path& folder, const Options& options) {
  folder_ = folder;
  options_ = options;
  file_ = folder / options.fileName;
  wantsFile_ = true;
  nextRetry_ = SecondsNow() + options.retrySeconds;
  std::string why;
  if (!AttachFile({}, &why) && !why.empty()) SetNotice(why);
}

// Returns true once db_ is the file with carry written into it. On false the values stay in
// memory, and retry_ says whether RetryFile may come back. The first open passes an empty carry; a
// retry passes everything held in memory.
bool PlayerPrefs::AttachFile(const std::vector<PrefsBatch::Op>& carry, std::string* why) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    retry_ = true;
    problem_ = "the folder for saved data cannot be created";
    *why = fmt::format("The folder for saved data {} cannot be created ({}); progress is not saved for now.",
                       folder_.string(), ec.message());
    // Nothing on disk to copy: the values live in memory alone.
    if (storage_ != Storage::kSnapshot) {
      UseSnapshot(carry);
      // Set after UseSnapshot, which marks the storage kSnapshot. That mark would make a later
      // failure, such as one of the lock, keep the values in memory instead of reading the file's.
      storage_ = Storage::kMemory;
    }
    return false;
  }

  std::string error;
  // No failure below releases the lock, so a retry may arrive with it already held and goes
  // straight on to the store.
  if (!lock_->held()) {
    // The lock has a file of its own because the store's file is renamed away during a repair, and
    // a lock on it would go along.
    switch (lock_->Acquire(WithSuffix(file_, ".lock"), &error)) {
      case detail::FileLock::Result::kAcquired:
        break;
      case detail::FileLock::Result::kHeldElsewhere:
        // Never tried again: what this store holds is a copy, and writing it
        // later would undo what the other game saved in the meantime.
        retry_ = false;
        heldElsewhere_ = true;
        problem_ = "another Kestrabo game is using the saved data";
        // Not logged: what follows (a game that stops, a tool that reads
        // on) is for the caller to say.
        notice_ = fmt::format("Another Kestrabo game is already using the saved data in {}; nothing is saved here.",
                              folder_.string());
        UseSnapshot(detail::PrefsDatabase::Salvage(file_).rows);
        return false;
      case detail::FileLock::Result::kFailed:
        retry_ = true;
        // The lock reports its failure as text, so the two common causes are recognised by
        // comparing with the system's text for the same error code.
        problem_ = error == std::strerror(EROFS)    ? std::string("the folder is read-only")
                   : error == std::strerror(ENOSPC) ? std::string("the disk is full")
                                                    : fmt::format("the folder cannot be written ({})", error);
        *why = fmt::format("The saved data in {} cannot be written ({}); progress is not saved for now.",
                           folder_.string(), error);
        // The file is copied into memory at most once on this path: a repeated failure finds
        // kSnapshot and keeps the values in memory, which may have changed since.
        if (storage_ != Storage::kSnapshot) UseSnapshot(detail::PrefsDatabase::Salvage(file_).rows);
        return false;
    }
  }

  std::string recovered;
  {
    std::vector<PrefsBatch::Op> pending;
    // Runs under the lock and before OpenFile, which can create a store where none exists.
    if (!FinishRepair(&recovered, &error, &pending)) {
      // The store's name must stay free until the repair is done: a new
      // empty store there would pass for the repaired one.
      retry_ = true;
      problem_ = error;
      *why = fmt::format(
          "A repair of the saved data in {} was stopped before it was complete and cannot be finished yet ({}); {} "
          "values of the file kept as {} are used and progress is not saved for now.",
          file_.string(), error, pending.size(), keptAside_.string());
      // Here and below, carry goes after the rows of the file, so where a key occurs in both, its
      // newer value comes later in the list.
      pending.insert(pending.end(), carry.begin(), carry.end());
      if (storage_ != Storage::kSnapshot) UseSnapshot(pending);
      return false;
    }
  }
  // Opened in a separate object: db_ keeps serving the values in memory until the file is open and
  // has taken the carried ones.
  auto file = std::make_unique<detail::PrefsDatabase>();
  using Status = detail::PrefsDatabase::OpenStatus;
  auto outcome = file->OpenFile(file_, options_.maxSizeBytes);
  std::vector<PrefsBatch::Op> rows;
  if (outcome.status == Status::kUnreadable) {
    // What still reads of the damaged file goes into the new store: losing
    // the newest record because an unrelated page broke is no repair.
    detail::PrefsDatabase::Salvaged salvaged = detail::PrefsDatabase::Salvage(file_);
    rows = std::move(salvaged.rows);
    std::filesystem::path aside = AsideName(file_);
    // The rows have to be in hand by now, since this call renames the file they came from.
    switch (Repair(rows, aside, &error)) {
      case RepairResult::kDone:
        recovered = fmt::format(
            "The saved data in {} could not be read ({}). It was kept as {}; {} of its values were recovered{} into "
            "a new store.",
            file_.string(), outcome.reason, aside.string(), rows.size(),
            salvaged.complete ? "" : " (the rest did not read)");
        // They are in the new store already.
        rows.clear();
        break;
      case RepairResult::kNotMoved:
        retry_ = true;
        problem_ = "the damaged saved data cannot be moved aside";
        *why = fmt::format(
            "The saved data in {} could not be read ({}) and could not be kept aside ({}); it was left as it is, "
            "{} of its values are used and progress is not saved for now.",
            file_.string(), outcome.reason, error, rows.size());
        rows.insert(rows.end(), carry.begin(), carry.end());
        if (storage_ != Storage::kSnapshot) UseSnapshot(rows);
        return false;
      case RepairResult::kUnfinished:
        // Moved aside, the new store not yet in place: the next attempt
        // finishes the repair from the file kept aside.
        retry_ = true;
        problem_ = error;
        *why = fmt::format(
            "The saved data in {} could not be read ({}). It was kept as {}; {} of its values are used, but the new "
            "store cannot be written yet ({}) and progress is not saved for now.",
            file_.string(), outcome.reason, aside.string(), rows.size(), error);
        rows.insert(rows.end(), carry.begin(), carry.end());
        if (storage_ != Storage::kSnapshot) UseSnapshot(rows);
        return false;
    }
    // Opens the store that Repair has just put in place. There is one repair per attempt: should
    // this store not read either, the switch below treats it as unavailable.
    outcome = file->OpenFile(file_, options_.maxSizeBytes);
  }
  switch (outcome.status) {
    case Status::kOk:
    case Status::kCreated:
      break;
    // Turning retry_ off keeps this store in memory for good, so the newer file is never written
    // to.
    case Status::kNewer:
      retry_ = false;
      problem_ = "the saved data is from a newer version of the game";
      *why = fmt::format("The saved data in {} is from a newer version of the game; it is read but not changed.",
                         file_.string());
      UseSnapshot(detail::PrefsDatabase::Salvage(file_).rows);
      return false;
    // kUnreadable gets here only from the second open, after a repair; kUnavailable can come from
    // either one.
    case Status::kUnreadable:
    case Status::kUnavailable:
      retry_ = true;
      problem_ = outcome.reason;
      *why = recovered + (recovered.empty() ? "" : " ") +
             fmt::format("The saved data in {} cannot be written ({}); progress is not saved for now.", file_.string(),
                         outcome.reason);
      rows.insert(rows.end(), carry.begin(), carry.end());
      // With nothing recovered or carried, as on a first open, the values are read from the file.
      // On a retry, carry holds the contents of memory and they are loaded back. A snapshot with
      // nothing to add stays as it is.
      if (storage_ != Storage::kSnapshot || !rows.empty())
        UseSnapshot(rows.empty() ? detail::PrefsDatabase::Salvage(file_).rows : rows);
      return false;
  }
  // Values written to memory in the meantime are newer than the file's.
  rows.insert(rows.end(), carry.begin(), carry.end());
  // Written before db_ is switched over, so a failure leaves the store in memory in use. If memory
  // has coins at 12 and the file has 10, the file ends with 12. The false keeps the file's other
  // keys.
  if (!rows.empty() && !file->Apply(rows, false, &error)) {
    retry_ = true;
    problem_ = error;
    *why = recovered + (recovered.empty() ? "" : " ") +
           fmt::format("The saved data in {} cannot be written ({}); progress is not saved for now.", file_.string(),
                       error);
    if (storage_ != Storage::kSnapshot) UseSnapshot(rows);
    return false;
  }
  if (!recovered.empty()) SetNotice(recovered);
  // Drops the store in memory; from here on reads and changes go to the file.
  db_ = std::move(file);
  storage_ = Storage::kFile;
  problem_.clear();
  return true;
}

// False can mean two things: the damaged file is still in place, or it has moved and one of its
// logs has not. Repair tells them apart by looking for file_.
bool PlayerPrefs::KeepAside(const std::filesystem::path& aside, std::string* error) {
  std::error_code ec;
  if (std::string blocked = detail::PrefsFaults::BlockedChange(file_); !blocked.empty()) {
    *error = blocked;
    return false;
  }
  // The main file goes first. If the run stops right after this, the store's name is free and the
  // marker is there, which is the state FinishRepair picks up, moving the remaining logs itself.
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  // The log files belong to the damaged file: a stale write-ahead log next
  // to a new store would be replayed into it.
  if (!MoveLogsAside(aside, error)) return false;
  keptAside_ = aside;
  return true;
}

// Can be run again after a stop: logs that have already moved are missing at the old name and are
// skipped. Each keeps its suffix, so it still pairs with the file kept aside.
bool PlayerPrefs::MoveLogsAside(const std::filesystem::path& aside, std::string* error) {
  for (const char* side : kSidecars) {
    const std::filesystem::path from = WithSuffix(file_, side);
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) continue;
    std::filesystem::rename(from, WithSuffix(aside, side), ec);
    if (ec) {
      *error = ec.message();
      return false;
    }
  }
  return true;
}

// Works in a fixed order: marker, move, new store, marker removed. kNotMoved leaves the damaged
// file under its own name, to be found again by the next open; kUnfinished leaves the marker for
// FinishRepair.
PlayerPrefs::RepairResult PlayerPrefs::Repair(const std::vector<PrefsBatch::Op>& rows,
                                              const std::filesystem::path& aside, std::string* error) {
  // The marker names the file kept aside: a start that finds it knows that
  // a repair was cut short and which file holds what it was saving.
  const std::filesystem::path marker = WithSuffix(file_, kRepairMarker);
  if (std::string blocked = detail::PrefsFaults::BlockedChange(file_); !blocked.empty()) {
    *error = blocked;
    return RepairResult::kNotMoved;
  }
  // Written before anything moves. The other way round, a stop in between would leave no store and
  // no hint of where its values went. Only the file name is stored, as FinishRepair looks in
  // folder_.
  if (!RegularFile::WriteAtomically(marker, aside.filename().string() + "\n", error)) return RepairResult::kNotMoved;
  detail::PrefsFaults::RepairStep(1);
  if (!KeepAside(aside, error)) {
    std::error_code ec;
    // Nothing was moved when the main file stayed; a log moved already
    // goes back with it.
    if (std::filesystem::exists(file_, ec)) {
      for (const char* side : kSidecars)
        if (std::filesystem::exists(WithSuffix(aside, side), ec))
          std::filesystem::rename(WithSuffix(aside, side), WithSuffix(file_, side), ec);
      // Nothing is under way any more, so the marker must not announce a repair.
      std::filesystem::remove(marker, ec);
      return RepairResult::kNotMoved;
    }
    // KeepAside sets this only when the logs have moved as well, and that is what failed here.
    keptAside_ = aside;
    return RepairResult::kUnfinished;
  }
  // A failure here is ignored, unlike the sync in PutNewStore, on which the removal of the marker
  // depends.
  RegularFile::SyncFolder(folder_, nullptr);
  detail::PrefsFaults::RepairStep(2);
  return PutNewStore(rows, error) ? RepairResult::kDone : RepairResult::kUnfinished;
}

// Shared by Repair and FinishRepair. The marker is still there after any failure, so a later
// attempt can start over from the file kept aside.
bool PlayerPrefs::PutNewStore(const std::vector<PrefsBatch::Op>& rows, std::string* error) {
  // Built whole under another name and only then renamed into place, so the
  // store's name never stands for a half-made store.
  const std::filesystem::path building = WithSuffix(file_, ".repairing");
  std::error_code ec;
  // Clears what a stopped build left behind; its logs must go too, or they would be taken for
  // those of the new file.
  std::filesystem::remove(building, ec);
  for (const char* side : kSidecars) std::filesystem::remove(WithSuffix(building, side), ec);
  if (!detail::PrefsDatabase::BuildFile(building, rows, error)) return false;
  detail::PrefsFaults::RepairStep(3);
  std::filesystem::rename(building, file_, ec);
  if (ec) {
    *error = ec.message();
    return false;
  }
  // The marker may go only after the rename is secured, or a power cut could lose both. If this
  // sync fails, the next FinishRepair finds the store and the file kept aside, and just removes
  // the marker.
  if (!RegularFile::SyncFolder(folder_, error)) return false;
  detail::PrefsFaults::RepairStep(4);
  std::filesystem::remove(WithSuffix(file_, kRepairMarker), ec);
  RegularFile::SyncFolder(folder_, nullptr);
  return true;
}

// True means that opening may go on: there was no repair to finish, its marker was of no use, or
// it is now complete. False means the store's name is still free, or a new store is there but not
// yet secured; pending then holds the recovered values.
bool PlayerPrefs::FinishRepair(std::string* said, std::string* error, std::vector<PrefsBatch::Op>* pending) {
  const std::filesystem::path marker = WithSuffix(file_, kRepairMarker);
  std::string text, why;
  RegularFile::Problem problem = RegularFile::Problem::kNone;
  if (!RegularFile::ReadAll(marker, &text, &why, 4096, &problem)) {
    if (problem == RegularFile::Problem::kMissing) return true;
    // One the repair never wrote (too large, not a file) is removed; one
    // that cannot be read now is left for a later start.
    Log::Write(kLog, fmt::format("The repair marker {} does not read ({}).", marker.string(), why));
    std::error_code ec;
    if (problem != RegularFile::Problem::kSystem) std::filesystem::remove(marker, ec);
    return true;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // For prefs.sqlite the marker has to begin with "prefs.sqlite.unreadable-", the form AsideName
  // gives. An empty or shorter text simply compares as different.
  const std::string prefix = file_.filename().string() + ".unreadable-";
  std::error_code ec;
  // Only a name of the kind the repair gives, in this folder.
  if (text.compare(0, prefix.size(), prefix) != 0 || text.find('/') != std::string::npos) {
    Log::Write(kLog, fmt::format("The repair marker {} names no file kept aside; it is removed.", marker.string()));
    std::filesystem::remove(marker, ec);
    return true;
  }
  const std::filesystem::path aside = folder_ / text;
  // Work is left only when the store is missing and the file kept aside exists.
  if (std::filesystem::exists(file_, ec) || !std::filesystem::exists(aside, ec)) {
    // Either the repair was complete but for the marker, or it was stopped
    // before the damaged file moved: then opening finds the damage again.
    if (std::filesystem::exists(file_, ec) && std::filesystem::exists(aside, ec)) {
      keptAside_ = aside;
      *said = fmt::format("The saved data in {} was repaired at the last start; the damaged file is kept as {}.",
                          file_.string(), aside.string());
    }
    std::filesystem::remove(marker, ec);
    return true;
  }
  // Set before the work starts, because AttachFile names this file in its message when the repair
  // fails again.
  keptAside_ = aside;
  detail::PrefsDatabase::Salvaged salvaged;
  // Logs still at the old name belong to the file kept aside.
  const bool moved = MoveLogsAside(aside, error);
  // Read after the logs have moved, so that changes still in the write-ahead log are found beside
  // the file. It runs even if a move failed, to give the caller values to use.
  salvaged = detail::PrefsDatabase::Salvage(aside);
  if (!moved || !PutNewStore(salvaged.rows, error)) {
    *pending = std::move(salvaged.rows);
    return false;
  }
  *said = fmt::format(
      "A repair of the saved data in {} was stopped before it was complete and has been finished: {} values of the "
      "damaged file, kept as {}, were recovered{} into a new store.",
      file_.string(), salvaged.rows.size(), aside.string(), salvaged.complete ? "" : " (the rest did not read)");
  return true;
}

// Replaces whatever db_ held with these rows. The callers set retry_ and problem_ themselves.
void PlayerPrefs::UseSnapshot(const std::vector<PrefsBatch::Op>& rows) {
  std::string error;
  storage_ = Storage::kSnapshot;
  if (!db_->OpenWithRows(rows, &error)) Log::Write(kLog, "Could not keep the saved values in memory: " + error);
}

// There is no timer: Write calls this, so a store that is only read never returns to its file.
void PlayerPrefs::RetryFile() {
  const double now = SecondsNow();
  if (!retry_ || storage_ == Storage::kFile || now < nextRetry_) return;
  // Moved on before the attempt, so a failure waits as well: with retrySeconds at 30, a try at 100
  // s allows the next one from 130 s.
  nextRetry_ = now + options_.retrySeconds;
  std::vector<PrefsBatch::Op> carry;
  std::string error, why;
  // Takes all values in memory, not just the changed ones. If they cannot be read, the file is
  // left alone.
  if (!db_->Rows(&carry, &error)) return;
  // On failure the text in why is dropped, which keeps a lasting problem from filling the log;
  // problem_ is still brought up to date.
  if (AttachFile(carry, &why))
    Log::Write(kLog, fmt::format("The saved data in {} can be written again.", file_.string()));
}

// Logged first, as the text may be moved away on the next line. Notices add up: "A" followed by
// "B" reads "A B".
void PlayerPrefs::SetNotice(std::string text) {
  Log::Write(kLog, text);
  notice_ = notice_.empty() ? std::move(text) : notice_ + " " + text;
}

// A game may read the same key every frame, so an error equal to the last one is not logged again.
// Successful reads pass an empty text and do not reset this.
void PlayerPrefs::ReportReadError(const std::string& error) const {
  if (error.empty() || error == lastReadError_) return;
  lastReadError_ = error;
  Log::Write(kLog, fmt::format("Could not read from {}: {}", file_.string(), error));
}

// True for a value of any type, so FindInt can still find nothing under the same key. A failed
// read counts as absent.
bool PlayerPrefs::HasKey(std::string_view key) const {
  std::string error;
  bool found = db_->Get(key, &error).has_value();
  ReportReadError(error);
  return found;
}

// Nothing is converted or cut: a stored 3.0 or "3" gives nullopt, and so does 3000000000, which is
// beyond INT_MAX.
std::optional<int> PlayerPrefs::FindInt(std::string_view key) const {
  std::string error;
  auto v = db_->Get(key, &error);
  ReportReadError(error);
  if (!v) return std::nullopt;
  const int64_t* i = std::get_if<int64_t>(&*v);
  if (!i || *i < INT_MIN || *i > INT_MAX) return std::nullopt;
  return static_cast<int>(*i);
}

// Accepts only a stored floating-point value; an integer 3 gives nullopt, not 3.0.
std::optional<float> PlayerPrefs::FindFloat(std::string_view key) const {
  std::string error;
  auto v = db_->Get(key, &error);
  ReportReadError(error);
  if (!v) return std::nullopt;
  const double* d = std::get_if<double>(&*v);
  if (!d) return std::nullopt;
  return static_cast<float>(*d);
}

// Gives a value of any type as text. A double is printed with the fewest digits that read back the
// same, so one made from the float 0.1 shows as 0.10000000149011612.
std::optional<std::string> PlayerPrefs::FindValueText(std::string_view key) const {
  std::string error;
  auto v = db_->Get(key, &error);
  ReportReadError(error);
  if (!v) return std::nullopt;
  if (const int64_t* i = std::get_if<int64_t>(&*v)) return std::to_string(*i);
  if (const double* d = std::get_if<double>(&*v)) return fmt::format("{}", *d);
  return std::move(std::get<std::string>(*v));
}

// Answers from the file even while the values live in memory, so changes that were not saved do
// not show. In that state each call reads the whole file again, so it is not meant for frequent
// use.
std::optional<std::string> PlayerPrefs::FindStoredString(std::string_view key) const {
  if (storage_ == Storage::kFile || !wantsFile_) return FindString(key);
  if (file_.empty()) return std::nullopt;
  for (const PrefsBatch::Op& row : detail::PrefsDatabase::Salvage(file_).rows)
    if (row.key == key) {
      if (row.kind != PrefsBatch::Op::Kind::kSetString) return std::nullopt;
      return row.stringValue;
    }
  return std::nullopt;
}

std::optional<std::string> PlayerPrefs::FindString(std::string_view key) const {
  std::string error;
  auto v = db_->Get(key, &error);
  ReportReadError(error);
  if (!v) return std::nullopt;
  std::string* s = std::get_if<std::string>(&*v);
  if (!s) return std::nullopt;
  return std::move(*s);
}

// The default also stands in for a value of another type, one out of range or a failed read, here
// and in the two getters below.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
  return FindInt(key).value_or(defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  return FindFloat(key).value_or(defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  auto s = FindString(key);
  return s ? std::move(*s) : std::string(defaultValue);
}

std::vector<std::string> PlayerPrefs::Keys() const {
  std::string error;
  auto keys = db_->Keys(&error);
  ReportReadError(error);
  return keys;
}

PrefsWriteResult PlayerPrefs::SetInt(std::string_view key, int value) {
  return Write(PrefsBatch().SetInt(key, value), false, key);
}

PrefsWriteResult PlayerPrefs::SetFloat(std::string_view key, float value) {
  // Refused before Write, so the stored value stays and saveFailures_ does not count it.
  if (!std::isfinite(value)) return {false, false, "the value is not a finite number"};
  return Write(PrefsBatch().SetFloat(key, value), false, key);
}

PrefsWriteResult PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  return Write(PrefsBatch().SetString(key, value), false, key);
}

// All pairs go into one batch and reach the database in a single Apply call.
PrefsWriteResult PlayerPrefs::SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  PrefsBatch batch;
  for (const auto& [k, v] : values) batch.SetString(k, v);
  return Commit(batch);
}

PrefsWriteResult PlayerPrefs::DeleteKey(std::string_view key) {
  return Write(PrefsBatch().DeleteKey(key), false, key);
}

PrefsWriteResult PlayerPrefs::DeleteAll() {
  // The flag does the deleting; the batch is empty.
  return Write(PrefsBatch(), true, "all values");
}

PrefsWriteResult PlayerPrefs::Commit(const PrefsBatch& batch) {
  // Every value is checked before anything is written: one NaN or infinity refuses the whole
  // batch.
  for (const auto& op : batch.ops())
    if (op.kind == PrefsBatch::Op::Kind::kSetFloat && !std::isfinite(op.floatValue))
      return {false, false, "a value is not a finite number"};
  // Used only in the log line: the key itself for one change, "3 values" for three.
  std::string what = batch.size() == 1 ? batch.ops()[0].key : std::to_string(batch.size()) + " values";
  return Write(batch, false, what);
}

PrefsWriteResult PlayerPrefs::Write(const PrefsBatch& batch, bool deleteAll, std::string_view what) {
  // Comes before persistent() is asked and before Apply, so the change that brings the file back
  // is itself written to the file.
  RetryFile();
  PrefsWriteResult result;
  result.persisted = persistent();
  std::string error;
  if (db_->Apply(batch.ops(), deleteAll, &error)) {
    // Forgetting the last error lets the same failure be logged again if it returns after a good
    // save.
    lastWriteError_.clear();
    if (result.persisted) {
      problem_.clear();
      web::SyncStorage();
    } else if (wantsFile_) {
      // Kept in memory only: the caller must not take it for saved.
      ++saveFailures_;
      result.error = problem_;
    }
    return result;
  }
  ++saveFailures_;
  result.ok = false;
  result.persisted = false;
  result.error = error;
  // A store meant to live in memory has no saving problem to report, so problem_ is set only where
  // a file is wanted.
  if (wantsFile_) problem_ = error;
  // One line per kind of failure, not one per save of a game that saves
  // after every coin.
  if (error != lastWriteError_) {
    lastWriteError_ = error;
    Log::Write(kLog, fmt::format("Could not save {} to {}: {}. The previous value is kept.", what,
                                 file_.empty() ? std::string("memory") : file_.string(), error));
  }
  return result;
}

}  // namespace engine
