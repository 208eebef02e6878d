#pragma once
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
// memory) keeps its lines in memory only.
class EventLog {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;  // written as JSON strings

  explicit EventLog(std::filesystem::path file = {});

  // Appends {"time": <UTC ISO 8601>, "client": ..., "event": ..., fields...}.
  // A line that cannot be written is said once in the log and dropped:
  // analytics never stop the game.
  void Append(std::string_view client, std::string_view event, const Fields& fields = {});

  const std::filesystem::path& file() const { return file_; }
  std::vector<std::string> lines() const;  // written this run, oldest first

 private:
  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  bool failureSaid_ = false;
};

}  // namespace engine
