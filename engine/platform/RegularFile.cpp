/*
 * Wraps POSIX descriptors so that files are opened, checked, read, written and replaced with errno
 * turned into short texts. Opening for reading and for appending both pass the raw descriptor to
 * Checked, which either wraps it in an open object or closes it and returns a failed one; opening
 * for writing builds on the append path. Atomic replacement creates its own new file instead and
 * goes through write, sync, close, rename and folder sync in that order. An object owns its
 * descriptor, with -1 for none, so test it before reading or writing.
 */
#include "engine/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

namespace {

std::string SystemText(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EROFS:
      return "the folder is read-only";
    case ENOENT:
      return "there is no such file";
    default:
      return std::strerror(err);
  }
}

// What a path holds when it is not a regular file, as the player would say it.
std::string KindText(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a named pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
  if (S_ISSOCK(mode)) return "a socket, not a regular file";
  return "not a regular file";
}

// A signal can interrupt an open before it completes, so EINTR means try again, not failure. The
// mode matters only when the flags create a file, and the process umask still narrows it.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(path, flags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Opening with O_NONBLOCK keeps a pipe without a writer from blocking the
// open; a regular file ignores the flag, but the descriptor is handed on
// plain.
void Blocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

RegularFile::~RegularFile() {
  Close();
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      maxBytes_(other.maxBytes_),
      problem_(other.problem_),
      error_(std::move(other.error_)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  // Without this test a self-move would close the very descriptor it is meant to keep.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
    maxBytes_ = other.maxBytes_;
    problem_ = other.problem_;
    error_ = std::move(other.error_);
  }
  return *this;
}

RegularFile RegularFile::Failed(Problem problem, std::string error) {
  RegularFile f;
  f.problem_ = problem;
  f.error_ = std::move(error);
  return f;
}

// Takes over `fd`: every failing branch closes it, so callers must not. Checking the descriptor
// rather than the path means the file judged is the one later read or written, even if the name is
// replaced meanwhile.
RegularFile RegularFile::Checked(int fd, uint64_t maxBytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // Saved first, since close may overwrite errno.
    const int err = errno;
    ::close(fd);
    return Failed(Problem::kSystem, SystemText(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Failed(Problem::kNotRegular, KindText(st.st_mode));
  }
  const auto size = static_cast<uint64_t>(st.st_size);
  // A limit of 0 means none, and the limit itself is allowed: with 100, a file of 100 bytes passes
  // and one of 101 is refused.
  if (maxBytes > 0 && size > maxBytes) {
    ::close(fd);
    return Failed(Problem::kTooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
  }
  Blocking(fd);
  return RegularFile(fd, size, maxBytes);
}

RegularFile RegularFile::OpenForReading(const std::filesystem::path& path, uint64_t maxBytes) {
  const int fd = OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    return Failed(err == ENOENT ? Problem::kMissing : Problem::kSystem, SystemText(err));
  }
  return Checked(fd, maxBytes);
}

namespace {

// The error of an open for writing that refused a symbolic link.
bool IsLink(const std::filesystem::path& path, int err) {
  // ELOOP also comes from a loop of links among the parent folders, so the code alone does not
  // prove that the last name is a link; lstat looks at that name without following it.
  if (err != ELOOP && err != EMLINK) return false;
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

RegularFile RegularFile::OpenForAppend(const std::filesystem::path& path) {
  // O_NOFOLLOW guards only the last part of the path; links among the parent folders are still
  // followed.
  const int fd = OpenRetrying(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int err = errno;
    if (IsLink(path, err)) return Failed(Problem::kLink, "a symbolic link, which is not written through");
    // A pipe without a reader refuses a non-blocking open for writing.
    if (err == ENXIO) return Failed(Problem::kNotRegular, "a named pipe, not a regular file");
    if (err == EISDIR) return Failed(Problem::kNotRegular, "a folder, not a file");
    return Failed(Problem::kSystem, SystemText(err));
  }
  return Checked(fd, 0);
}

RegularFile RegularFile::OpenForWriting(const std::filesystem::path& path) {
  // Emptied only once it is known to be a regular file.
  RegularFile f = OpenForAppend(path);
  if (!f) return f;
  const int flags = ::fcntl(f.fd_, F_GETFL);
  std::string error;
  // `error` stays empty unless Truncate failed, so an empty one means an fcntl call failed and
  // errno is still its own. The offset is 0 after the open, so with O_APPEND gone writing starts
  // at the beginning.
  if (flags < 0 || ::fcntl(f.fd_, F_SETFL, flags & ~O_APPEND) != 0 || !f.Truncate(0, &error))
    return Failed(Problem::kSystem, error.empty() ? SystemText(errno) : error);
  return f;
}

bool RegularFile::ReadAll(const std::filesystem::path& path, std::string* contents, std::string* error,
                          uint64_t maxBytes, Problem* problem) {
  RegularFile f = OpenForReading(path, maxBytes);
  if (problem) *problem = f.problem();
  if (!f) {
    if (error) *error = f.error();
    return false;
  }
  // A failed open leaves the caller's `contents` untouched; a failed read leaves the part read so
  // far in it.
  contents->clear();
  contents->reserve(static_cast<size_t>(f.size()));
  if (!f.ReadRest(contents, error)) {
    if (problem) *problem = f.problem();
    return false;
  }
  return true;
}

bool RegularFile::ReadRest(std::string* out, std::string* error) {
  char buffer[1 << 16];
  // The limit counts only what this call adds: with 10 bytes already in `out` and a limit of 100,
  // it fails once `out` passes 110. The excess is not removed from `out`.
  const size_t start = out->size();
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem_ = Problem::kSystem;
      if (error) *error = SystemText(errno);
      return false;
    }
    if (got == 0) return true;
    out->append(buffer, static_cast<size_t>(got));
    // The file may have grown since it was opened.
    if (maxBytes_ > 0 && out->size() - start > maxBytes_) {
      problem_ = Problem::kTooLarge;
      if (error) *error = "larger than " + std::to_string(maxBytes_) + " bytes";
      return false;
    }
  }
}

// The system may take only part of the bytes: if 600 of 1000 go through, the loop offers the other
// 400. On failure what was written stays in the file, and the caller has to cut it back.
bool RegularFile::Write(std::string_view bytes, std::string* error) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that returns 0 sets no errno, so it is reported as a full disk.
      if (error) *error = SystemText(put < 0 ? errno : ENOSPC);
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

bool RegularFile::Sync(std::string* error) {
  if (::fsync(fd_) == 0) return true;
  if (error) *error = SystemText(errno);
  return false;
}

// Leaves the file offset where it was. A length beyond the end extends the file with zero bytes.
bool RegularFile::Truncate(uint64_t length, std::string* error) {
  int rc;
  do rc = ::ftruncate(fd_, static_cast<off_t>(length));
  while (rc != 0 && errno == EINTR);
  if (rc == 0) return true;
  if (error) *error = SystemText(errno);
  return false;
}

int RegularFile::Release() {
  return std::exchange(fd_, -1);
}

void RegularFile::Close() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

bool RegularFile::WriteAtomically(const std::filesystem::path& path, std::string_view contents, std::string* error) {
  static std::atomic<unsigned> serial{0};
  std::filesystem::path temp = path;
  // For "a.dat" in process 42 the first name is "a.dat.tmp-42-0". It sits in the same folder
  // because rename cannot cross file systems.
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  // O_EXCL: a file or link already at the temporary name is never reused.
  const int fd = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = SystemText(errno);
    return false;
  }
  RegularFile f(fd, 0, 0);
  std::string why;
  // Synced before the rename; otherwise a power cut could leave the new name on a file whose bytes
  // never reached the disk.
  bool ok = f.Write(contents, &why) && f.Sync(&why);
  f.Close();
  // rename replaces whatever name is at `path`, a link included, and
  // never writes into what that name pointed at.
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    why = SystemText(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    if (error) *error = why;
    return false;
  }
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // False from here means only that the folder sync failed: `path` already holds the new contents.
  return SyncFolder(folder, error);
}

bool RegularFile::SyncFolder(const std::filesystem::path& folder, std::string* error) {
  const int fd = OpenRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = SystemText(errno);
    return false;
  }
  const bool ok = ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  // Some file systems cannot sync a folder; their renames are as durable as they get.
  if (!ok && err != EINVAL && err != EBADF) {
    if (error) *error = SystemText(err);
    return false;
  }
  return true;
}

}  // namespace engine
