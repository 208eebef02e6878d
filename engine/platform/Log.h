#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Plain diagnostic lines, each tagged with its subsystem. Lines go to
// standard error unless a sink is installed (tests capture them).
class Log {
 public:
  using Sink = std::function<void(std::string_view subsystem, std::string_view line)>;

  static void Write(std::string_view subsystem, std::string_view line);
  // Installs a sink and returns the previous one.
  static Sink SetSink(Sink sink);
  static void SetQuiet(bool quiet);
};

}  // namespace engine
