#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// An append-only file of JSON lines, one event a line, kept in the player's
// data folder: the local destination of the analytics clients, so nothing
// leaves the machine. A log without a folder (a run that keeps everything in
// memory) keeps its lines in memory only. A line that would take the file
// past `maxBytes` first moves it to `<file>.1` (replacing the one there), so
// the log keeps about the last two megabytes. It is never written through a
// symbolic link.
class EventLog {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;  // written as JSON strings
  static constexpr uint64_t kMaxBytes = 1024 * 1024;

  explicit EventLog(std::filesystem::path file = {}, uint64_t maxBytes = kMaxBytes);

  // Appends {"time": <UTC ISO 8601>, "client": ..., "event": ..., fields...}.
  // A line that cannot be written is said once in the log and dropped:
  // analytics never stop the game.
  void Append(std::string_view client, std::string_view event, const Fields& fields = {});

  const std::filesystem::path& file() const { return file_; }
  // Where the previous lines go when the file is full.
  std::filesystem::path OlderFile() const;
  std::vector<std::string> lines() const;  // written this run, oldest first

 private:
  bool AppendLine(const std::string& line, std::string* error);

  std::filesystem::path file_;
  uint64_t maxBytes_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  bool failureSaid_ = false;
};

}  // namespace engine
