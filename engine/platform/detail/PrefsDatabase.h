#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/PrefsBatch.h"

namespace engine::detail {

using PrefsValue = std::variant<int64_t, double, std::string>;

// The SQLite side of PlayerPrefs: one connection, its prepared statements
// and the checks made when a store file is opened. Keys and values only
// ever travel as bound parameters.
class PrefsDatabase {
 public:
  enum class OpenStatus {
    kOk,           // an existing store of ours, ready for writing
    kCreated,      // a new, empty store was set up
    kNewer,        // a store written by a newer format; left untouched
    kUnreadable,   // not a database, damaged, or someone else's database
    kUnavailable,  // cannot be opened for writing (permissions, I/O)
  };
  struct OpenOutcome {
    OpenStatus status;
    std::string reason;
  };

  PrefsDatabase();
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  // Opens `file` for writing and checks it; on anything but kOk/kCreated the
  // connection is closed again and the file is as it was.
  OpenOutcome OpenFile(const std::filesystem::path& file, int64_t maxSizeBytes);
  // An empty in-memory store.
  bool OpenMemory(std::string* error);
  // What can still be read of a store file, damaged or not, without
  // writing to it or next to it.
  struct Salvaged {
    std::vector<PrefsBatch::Op> rows;
    bool complete = false;  // every row read
    std::string error;      // why not, when not
  };
  static Salvaged Salvage(const std::filesystem::path& file);
  // Writes a new store file holding `rows` at `file` (which must not exist),
  // complete and synced when this returns true, with no log beside it.
  static bool BuildFile(const std::filesystem::path& file, const std::vector<PrefsBatch::Op>& rows, std::string* error);
  // A new in-memory store holding `rows`.
  bool OpenWithRows(const std::vector<PrefsBatch::Op>& rows, std::string* error);
  // Every row of the open store.
  bool Rows(std::vector<PrefsBatch::Op>* rows, std::string* error) const;
  void Close();

  // nullopt with an empty error: the key is absent.
  std::optional<PrefsValue> Get(std::string_view key, std::string* error) const;
  std::vector<std::string> Keys(std::string* error) const;
  // One transaction; nothing is applied when it fails.
  bool Apply(const std::vector<PrefsBatch::Op>& ops, bool deleteAllFirst, std::string* error);

 private:
  // The SQLite result of one attempt.
  int ApplyOnce(const std::vector<PrefsBatch::Op>& ops, bool deleteAllFirst, std::string* error);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::detail
