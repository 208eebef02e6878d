#include "engine/platform/detail/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/platform/detail/PrefsFaults.h"

namespace engine::detail {

FileLock::~FileLock() {
  Release();
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::Result FileLock::Acquire(const std::filesystem::path& file, std::string* error) {
  Release();
  if (std::string blocked = PrefsFaults::BlockedChange(file); !blocked.empty()) {
    if (error) *error = blocked;
    return Result::kFailed;
  }
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return Result::kFailed;
  }
  // flock locks belong to the open file description, so a second open in
  // the same process conflicts too, exactly like a second game would.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::kHeldElsewhere;
    if (error) *error = std::strerror(err);
    return Result::kFailed;
  }
  fd_ = fd;
  return Result::kAcquired;
}

void FileLock::Release() {
  // The lock file itself stays: removing it would let two games lock two
  // different files of the same name.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace engine::detail
