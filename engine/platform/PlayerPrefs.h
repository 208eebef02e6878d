#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/PrefsBatch.h"
#include "engine/platform/PrefsWriteResult.h"

namespace engine {

namespace detail {
class PrefsDatabase;
class FileLock;
}  // namespace detail

// The player's key-value store: integers, floats and strings by key, kept
// in one SQLite file. Every write is one durable transaction (write-ahead
// log, full sync), so a killed game or a power cut never leaves half a
// write. Main thread only.
//
// Opening never fails: a file that cannot be read is kept aside under a new
// name and what still reads of it is carried into a new store; a store that
// cannot be written (another game holds it, read-only folder, full disk,
// newer format) is read into memory. `notice()` then says what happened, in
// words fit for the player, and the same line goes to the log once. While
// the file cannot be written, writes go to memory and the file is tried
// again every `retrySeconds`; once it works again, the values written in the
// meantime go to it. A write that fails on a full disk folds the log into
// the store, cuts it back and is tried once more, and the log is kept
// small, so a nearly full disk does not stop saving.
//
// A damaged store is replaced step by step, with a marker file naming the
// file kept aside, so that a game killed half way through has its next
// start finish the repair rather than start from nothing.
class PlayerPrefs {
 public:
  enum class Storage {
    kFile,      // writes go to the file
    kMemory,    // an in-memory store, nothing on disk
    kSnapshot,  // the file's values copied into memory; the file is left alone
  };

  struct Options {
    std::string fileName = "prefs.sqlite";
    // A budget for the file; a write that would grow it beyond this fails
    // like a full disk. 0: no limit.
    int64_t maxSizeBytes = 0;
    // How often a store that could not be written is tried again.
    double retrySeconds = 2.0;
  };

  static constexpr int kFormatVersion = 1;

  // A store that lives only as long as the object (tests, --mute-like runs).
  static std::unique_ptr<PlayerPrefs> OpenInMemory();
  // The store file `options.fileName` in `folder`, created if needed.
  static std::unique_ptr<PlayerPrefs> Open(const std::filesystem::path& folder);
  static std::unique_ptr<PlayerPrefs> Open(const std::filesystem::path& folder, const Options& options);
  // The game's store: `dataDir` when given (--data-dir), else the user's
  // data folder of the application `folderName` (Paths::UserDataDir); in
  // memory, with a notice, when there is no such folder.
  static std::unique_ptr<PlayerPrefs> OpenUserStore(std::string_view folderName,
                                                    const std::filesystem::path& dataDir = {});

  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  bool HasKey(std::string_view key) const;
  // A key holding another kind of value reads as absent.
  std::optional<int> FindInt(std::string_view key) const;
  std::optional<float> FindFloat(std::string_view key) const;
  std::optional<std::string> FindString(std::string_view key) const;
  // A value of any kind as text (numbers in decimal), for keeping aside a
  // value that is not of the expected kind.
  std::optional<std::string> FindValueText(std::string_view key) const;
  // The string the file on disk holds under `key`, read back from it: what
  // a later game will find. The same as FindString unless the file cannot be
  // written and writes go to memory.
  std::optional<std::string> FindStoredString(std::string_view key) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  std::vector<std::string> Keys() const;

  PrefsWriteResult SetInt(std::string_view key, int value);
  PrefsWriteResult SetFloat(std::string_view key, float value);
  PrefsWriteResult SetString(std::string_view key, std::string_view value);
  PrefsWriteResult SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> values);
  PrefsWriteResult DeleteKey(std::string_view key);
  PrefsWriteResult DeleteAll();
  PrefsWriteResult Commit(const PrefsBatch& batch);

  Storage storage() const { return storage_; }
  bool persistent() const { return storage_ == Storage::kFile; }
  // The store file (empty for a pure in-memory store).
  const std::filesystem::path& file() const { return file_; }
  // Where an unreadable store file was moved to; empty if none was.
  const std::filesystem::path& keptAside() const { return keptAside_; }
  // Why the store is not what the player would expect; empty when all is well.
  const std::string& notice() const { return notice_; }
  // In a few words, why writes do not reach the file right now ("the disk
  // is full"); empty while they do, and for a store meant to be in memory.
  const std::string& saveProblem() const { return problem_; }
  // Another game holds the store file: this store is a copy of it in
  // memory and never writes to it.
  bool heldElsewhere() const { return heldElsewhere_; }
  // Writes that did not reach the file they were meant for (or failed).
  int saveFailures() const { return saveFailures_; }

 private:
  PlayerPrefs();
  void OpenFolder(const std::filesystem::path& folder, const Options& options);
  // Makes the file the store, carrying `carry` into it; on failure sets
  // problem_ and says why in `why`.
  bool AttachFile(const std::vector<PrefsBatch::Op>& carry, std::string* why);
  enum class RepairResult {
    kDone,        // the new store is in place, the damaged one kept aside
    kNotMoved,    // nothing changed: the damaged store is where it was
    kUnfinished,  // kept aside, the new store not yet in place
  };
  // Replaces the damaged store with a new one holding `rows`, keeping the
  // damaged one as `aside`. Each step leaves the folder in a state that
  // FinishRepair completes, so a game killed half way loses nothing.
  RepairResult Repair(const std::vector<PrefsBatch::Op>& rows, const std::filesystem::path& aside, std::string* error);
  // Moves the store file and its logs to `aside`; false when they stay.
  bool KeepAside(const std::filesystem::path& aside, std::string* error);
  bool MoveLogsAside(const std::filesystem::path& aside, std::string* error);
  // Builds a new store of `rows` and puts it in place of the store file.
  bool PutNewStore(const std::vector<PrefsBatch::Op>& rows, std::string* error);
  // Completes a repair an earlier start was stopped in, saying so in
  // `said`. False while it cannot be completed: `pending` then holds what
  // the file kept aside reads.
  bool FinishRepair(std::string* said, std::string* error, std::vector<PrefsBatch::Op>* pending);
  void UseSnapshot(const std::vector<PrefsBatch::Op>& rows);
  void SetNotice(std::string text);
  void RetryFile();
  PrefsWriteResult Write(const PrefsBatch& batch, bool deleteAll, std::string_view what);
  void ReportReadError(const std::string& error) const;

  std::unique_ptr<detail::PrefsDatabase> db_;
  std::unique_ptr<detail::FileLock> lock_;
  Storage storage_ = Storage::kMemory;
  std::filesystem::path folder_;
  std::filesystem::path file_;
  Options options_;
  // Opened on a folder: writes are meant for the file.
  bool wantsFile_ = false;
  // The file is worth trying again (not held by another game, not newer).
  bool retry_ = false;
  bool heldElsewhere_ = false;
  double nextRetry_ = 0.0;
  std::filesystem::path keptAside_;
  std::string notice_;
  std::string problem_;
  int saveFailures_ = 0;
  std::string lastWriteError_;
  mutable std::string lastReadError_;
};

}  // namespace engine
