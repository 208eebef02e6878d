#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace kestrabo {

// Keeps the game's screen layout (see ScreenLayout) in a file for a driver
// outside the game that touches the window as a player does: the file is
// replaced whole whenever the layout changed, at most every `interval` of
// wall time, so a reader never sees half of it.
class LayoutFile {
 public:
  explicit LayoutFile(std::filesystem::path path,
                      std::chrono::steady_clock::duration interval = std::chrono::milliseconds(50))
      : path_(std::move(path)), interval_(interval) {}

  // Called after each frame; `describe` is asked only when a write is due.
  void Update(const std::function<std::string()>& describe, std::chrono::steady_clock::time_point now);

  // Set after a write failed, naming the reason; no further writes are tried.
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path path_;
  std::chrono::steady_clock::duration interval_;
  std::chrono::steady_clock::time_point due_{};
  std::string written_;
  std::string error_;
};

}  // namespace kestrabo
