/*
 * Turns each event into one line of JSON, keeps it in memory and, when a file path was given,
 * appends it to that file. Append builds the text before it takes the mutex, which guards the kept
 * lines, the file write and the failure flag; lines() copies under the same mutex.
 */
#include "engine/services/EventLog.h"

#include <fmt/format.h>

#include <ctime>
#include <fstream>

#include "engine/platform/Log.h"

namespace engine {

namespace {

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\')
      out += fmt::format("\\{}", static_cast<char>(c));
    else if (c < 0x20)
      out += fmt::format("\\u{:04x}", c);
    else
      out += static_cast<char>(c);
  }
  return out + "\"";
}

std::string UtcNowIso() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

}  // namespace

EventLog::EventLog(std::filesystem::path file) : file_(std::move(file)) {}

void EventLog::Append(std::string_view client, std::string_view event, const Fields& fields) {
  std::string line = fmt::format("{{\"time\": {}, \"client\": {}, \"event\": {}", JsonString(UtcNowIso()),
                                 JsonString(client), JsonString(event));
  for (const auto& [name, value] : fields) line += fmt::format(", {}: {}", JsonString(name), JsonString(value));
  line += "}";

  std::lock_guard lock(mutex_);
  lines_.push_back(line);
  if (file_.empty()) return;
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  out << line << '\n';
  if (!out.flush() && !failureSaid_) {
    failureSaid_ = true;
    Log::Write("analytics", fmt::format("cannot append to {}; events of this run are not kept", file_.string()));
  }
}

std::vector<std::string> EventLog::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

}  // namespace engine
