/*
 * Turns each event into one line of JSON, keeps it in memory and, when a file is set, appends it
 * there. Append builds the text first, then takes the mutex that covers the memory list, the file
 * work and the once-only failure flag. AppendLine opens the file anew for each line and hands any
 * failure back as text for Append to log.
 */
#include "engine/services/EventLog.h"

#include <fmt/format.h>

#include <ctime>

#include "engine/platform/Log.h"
#include "engine/platform/RegularFile.h"

namespace engine {

namespace {

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  // Unsigned, so UTF-8 bytes from 0x80 up cannot turn negative and pass the 0x20 test as control
  // characters.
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

EventLog::EventLog(std::filesystem::path file, uint64_t maxBytes) : file_(std::move(file)), maxBytes_(maxBytes) {}

void EventLog::Append(std::string_view client, std::string_view event, const Fields& fields) {
  std::string line = fmt::format("{{\"time\": {}, \"client\": {}, \"event\": {}", JsonString(UtcNowIso()),
                                 JsonString(client), JsonString(event));
  for (const auto& [name, value] : fields) line += fmt::format(", {}: {}", JsonString(name), JsonString(value));
  line += "}";

  std::lock_guard lock(mutex_);
  // Stored before the newline is added and before the write, so lines() also returns events the
  // file refused.
  lines_.push_back(line);
  if (file_.empty()) return;
  line += '\n';
  std::string error;
  if (!AppendLine(line, &error) && !failureSaid_) {
    failureSaid_ = true;
    Log::Write("analytics",
               fmt::format("cannot append to {} ({}); events of this run are not kept", file_.string(), error));
  }
}

bool EventLog::AppendLine(const std::string& line, std::string* error) {
  RegularFile out = RegularFile::OpenForAppend(file_);
  // An empty file takes a line of any length. With a limit of 100 and 90 bytes present, 10 more
  // still fit and 11 move the file.
  if (out && out.size() > 0 && out.size() + line.size() > maxBytes_) {
    // The older file goes, the full one takes its place: the log never
    // holds much more than twice the limit.
    out.Close();
    std::error_code ec;
    std::filesystem::rename(file_, OlderFile(), ec);
    if (ec) {
      *error = ec.message();
      return false;
    }
    out = RegularFile::OpenForAppend(file_);
  }
  if (!out) {
    *error = out.error();
    return false;
  }
  if (out.Write(line, error)) return true;
  // No half line stays behind for a reader to stumble on.
  out.Truncate(out.size(), nullptr);
  return false;
}

std::filesystem::path EventLog::OlderFile() const {
  std::filesystem::path older = file_;
  // Extends the file name itself; /= would name a child path.
  older += ".1";
  return older;
}

std::vector<std::string> EventLog::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

}  // namespace engine
