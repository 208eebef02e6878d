/*
 * Gives the store tests their surroundings: a private folder, a recorder for log lines, and
 * whole-file reads and writes in binary. Both classes work by scope, setting up in the constructor
 * and undoing it in the destructor, so a test that stops early still cleans up.
 */
#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace engine::test {

// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter separates folders within
    // one. Process ids are reused, so an old folder of the same name is removed first.
    path_ = std::filesystem::temp_directory_path() /
            ("kestrabo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // A test may have taken away write permission, which would block the removal. The error_code
    // overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Collects the log lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds this object's address, so captures must end in the reverse of the order they
    // began; each puts back the sink it found.
    previous_ = Log::SetSink([this](std::string_view subsystem, std::string_view line) {
      lines.push_back(std::string(subsystem) + ": " + std::string(line));
    });
  }
  ~LogCapture() { Log::SetSink(std::move(previous_)); }
  std::vector<std::string> lines;

 private:
  Log::Sink previous_;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace engine::test
