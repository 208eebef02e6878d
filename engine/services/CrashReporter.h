#pragma once
#include <filesystem>
#include <string_view>

namespace engine {

// Writes a crash report (signal, version, backtrace) into a folder when the
// process dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT),
// then lets the signal take its course. Signal handlers belong to the whole
// process, so this is the one piece of process-wide state of the services.
// Sanitizer builds keep their own handlers: there Install does nothing.
class CrashReporter {
 public:
  // False, installing nothing, in a sanitizer build, without a folder, or
  // with a folder path too long to keep.
  static bool Install(const std::filesystem::path& folder, std::string_view version);
  static bool Installed();
  // Whether this build lets the reporter own the fatal signals.
  static bool Available();
};

}  // namespace engine
