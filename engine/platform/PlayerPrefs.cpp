#include "engine/platform/PlayerPrefs.h"

#include <fmt/format.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <ctime>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/detail/FileLock.h"
#include "engine/platform/detail/PrefsDatabase.h"

namespace engine {

namespace {

constexpr std::string_view kLog = "prefs";
constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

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
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::filesystem::path base = WithSuffix(file, fmt::format(".unreadable-{}", stamp));
  std::filesystem::path candidate = base;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(candidate, ec) || std::filesystem::exists(WithSuffix(candidate, "-wal"), ec);
       ++n)
    candidate = WithSuffix(base, fmt::format("-{}", n));
  return candidate;
}

}  // namespace

PlayerPrefs::PlayerPrefs()
    : db_(std::make_unique<detail::PrefsDatabase>()), lock_(std::make_unique<detail::FileLock>()) {}

PlayerPrefs::~PlayerPrefs() {
  // Close the database before letting go of the lock, so the next game
  // never sees our connection still open.
  db_->Close();
  lock_->Release();
}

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

std::unique_ptr<PlayerPrefs> PlayerPrefs::OpenUserStore(std::string_view folderName,
                                                        const std::filesystem::path& dataDir) {
  if (!dataDir.empty()) return Open(dataDir);
  if (auto dir = Paths::UserDataDir(folderName)) return Open(*dir);
  auto prefs = OpenInMemory();
  prefs->SetNotice("There is no folder for saved data (neither XDG_DATA_HOME nor HOME is set); progress is not saved.");
  return prefs;
}

void PlayerPrefs::OpenFolder(const std::filesystem::path& folder, const Options& options) {
  file_ = folder / options.fileName;

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    UseEmptyMemory(fmt::format("The folder for saved data {} cannot be created ({}); progress is not saved.",
                               folder.string(), ec.message()));
    return;
  }

  std::string error;
  switch (lock_->Acquire(WithSuffix(file_, ".lock"), &error)) {
    case detail::FileLock::Result::kAcquired:
      break;
    case detail::FileLock::Result::kHeldElsewhere:
      UseSnapshot(fmt::format(
          "Another Kestrabo game is already using the saved data in {}. This game plays from a copy and saves "
          "nothing; close the other game to keep progress.",
          folder.string()));
      return;
    case detail::FileLock::Result::kFailed:
      UseSnapshot(
          fmt::format("The saved data in {} cannot be written ({}); progress is not saved.", folder.string(), error));
      return;
  }

  auto outcome = db_->OpenFile(file_, options.maxSizeBytes);
  using Status = detail::PrefsDatabase::OpenStatus;
  if (outcome.status == Status::kUnreadable) {
    if (!KeepAside(outcome.reason)) return;
    outcome = db_->OpenFile(file_, options.maxSizeBytes);
  }
  switch (outcome.status) {
    case Status::kOk:
    case Status::kCreated:
      storage_ = Storage::kFile;
      return;
    case Status::kNewer:
      UseSnapshot(fmt::format("The saved data in {} is from a newer version of the game; it is read but not changed.",
                              file_.string()));
      return;
    case Status::kUnreadable:
    case Status::kUnavailable:
      UseSnapshot(fmt::format("The saved data in {} cannot be written ({}); progress is not saved.", file_.string(),
                              outcome.reason));
      return;
  }
}

bool PlayerPrefs::KeepAside(const std::string& reason) {
  std::filesystem::path aside = AsideName(file_);
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  // The log files belong to the damaged file: a stale write-ahead log next
  // to a new store would be replayed into it.
  for (const char* side : kSidecars) {
    if (ec) break;
    std::filesystem::path from = WithSuffix(file_, side);
    std::error_code exists;
    if (std::filesystem::exists(from, exists)) std::filesystem::rename(from, WithSuffix(aside, side), ec);
  }
  if (ec) {
    UseEmptyMemory(
        fmt::format("The saved data in {} could not be read ({}) and could not be kept aside ({}); it was "
                    "left as it is and progress is not saved.",
                    file_.string(), reason, ec.message()));
    return false;
  }
  keptAside_ = aside;
  SetNotice(fmt::format("The saved data in {} could not be read ({}). It was kept as {} and a new store was started.",
                        file_.string(), reason, aside.string()));
  return true;
}

void PlayerPrefs::UseSnapshot(const std::string& why) {
  std::string error;
  storage_ = Storage::kSnapshot;
  if (!db_->OpenSnapshot(file_, &error))
    SetNotice(why + fmt::format(" (Its values could not be read either: {}.)", error));
  else
    SetNotice(why);
}

void PlayerPrefs::UseEmptyMemory(const std::string& why) {
  std::string error;
  storage_ = Storage::kMemory;
  db_->OpenMemory(&error);
  SetNotice(why);
}

void PlayerPrefs::SetNotice(std::string text) {
  Log::Write(kLog, text);
  notice_ = notice_.empty() ? std::move(text) : notice_ + " " + text;
}

void PlayerPrefs::ReportReadError(const std::string& error) const {
  if (error.empty() || error == lastReadError_) return;
  lastReadError_ = error;
  Log::Write(kLog, fmt::format("Could not read from {}: {}", file_.string(), error));
}

bool PlayerPrefs::HasKey(std::string_view key) const {
  std::string error;
  bool found = db_->Get(key, &error).has_value();
  ReportReadError(error);
  return found;
}

std::optional<int> PlayerPrefs::FindInt(std::string_view key) const {
  std::string error;
  auto v = db_->Get(key, &error);
  ReportReadError(error);
  if (!v) return std::nullopt;
  const int64_t* i = std::get_if<int64_t>(&*v);
  if (!i || *i < INT_MIN || *i > INT_MAX) return std::nullopt;
  return static_cast<int>(*i);
}

std::optional<float> PlayerPrefs::FindFloat(std::string_view key) const {
  std::string error;
  auto v = db_->Get(key, &error);
  ReportReadError(error);
  if (!v) return std::nullopt;
  const double* d = std::get_if<double>(&*v);
  if (!d) return std::nullopt;
  return static_cast<float>(*d);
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
  if (!std::isfinite(value)) return {false, false, "the value is not a finite number"};
  return Write(PrefsBatch().SetFloat(key, value), false, key);
}

PrefsWriteResult PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  return Write(PrefsBatch().SetString(key, value), false, key);
}

PrefsWriteResult PlayerPrefs::SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  PrefsBatch batch;
  for (const auto& [k, v] : values) batch.SetString(k, v);
  return Commit(batch);
}

PrefsWriteResult PlayerPrefs::DeleteKey(std::string_view key) {
  return Write(PrefsBatch().DeleteKey(key), false, key);
}

PrefsWriteResult PlayerPrefs::DeleteAll() {
  return Write(PrefsBatch(), true, "all values");
}

PrefsWriteResult PlayerPrefs::Commit(const PrefsBatch& batch) {
  for (const auto& op : batch.ops())
    if (op.kind == PrefsBatch::Op::Kind::kSetFloat && !std::isfinite(op.floatValue))
      return {false, false, "a value is not a finite number"};
  std::string what = batch.size() == 1 ? batch.ops()[0].key : std::to_string(batch.size()) + " values";
  return Write(batch, false, what);
}

PrefsWriteResult PlayerPrefs::Write(const PrefsBatch& batch, bool deleteAll, std::string_view what) {
  PrefsWriteResult result;
  result.persisted = persistent();
  std::string error;
  if (db_->Apply(batch.ops(), deleteAll, &error)) {
    lastWriteError_.clear();
    return result;
  }
  result.ok = false;
  result.persisted = false;
  result.error = error;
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
