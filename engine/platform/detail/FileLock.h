#pragma once
#include <filesystem>
#include <string>

namespace engine::detail {

// An advisory lock on a file, held while the object lives. The kernel
// releases it when the process dies, so a killed game never leaves a stale
// lock behind.
class FileLock {
 public:
  enum class Result { kAcquired, kHeldElsewhere, kFailed };

  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;

  // Never blocks: a lock held by another process (or another open of the
  // same file in this one) reports kHeldElsewhere.
  Result Acquire(const std::filesystem::path& file, std::string* error);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine::detail
