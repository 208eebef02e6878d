/*
 * Sends each line to one process-wide target: the installed sink, or else standard error unless
 * quiet is set. One mutex guards the settings and the output.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
bool& Quiet() {
  static bool quiet = false;
  return quiet;
}
}  // namespace

void Log::Write(std::string_view subsystem, std::string_view line) {
  // Held while the sink runs, so a sink must not call Log itself: the mutex is not recursive.
  std::lock_guard lock(LogMutex());
  if (CurrentSink()) {
    CurrentSink()(subsystem, line);
    return;
  }
  if (Quiet()) return;
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(subsystem.size()), subsystem.data(),
               static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

void Log::SetQuiet(bool quiet) {
  std::lock_guard lock(LogMutex());
  Quiet() = quiet;
}

}  // namespace engine
