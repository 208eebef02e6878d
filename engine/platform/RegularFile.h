#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// A file the game reads or writes on the player's behalf, opened so that
// what is at the path cannot surprise it: reading opens without blocking and
// then checks, on the descriptor itself, that it is a regular file (a named
// pipe or a device given as a file would otherwise hang the game); writing
// never follows a symbolic link, so a link planted at the path cannot send
// the bytes elsewhere. A failed open returns a closed file whose `error()`
// says why in a few words ("a folder, not a file").
class RegularFile {
 public:
  enum class Problem {
    kNone,
    kMissing,     // nothing at the path
    kNotRegular,  // a folder, pipe, device or socket
    kLink,        // a symbolic link where a file is to be written
    kTooLarge,    // over the size the caller allows
    kSystem,      // any other failure of the system (permissions, I/O, full disk)
  };

  RegularFile() = default;
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Opens for reading; links are followed. `maxBytes` > 0 refuses a larger
  // file before a byte of it is read.
  static RegularFile OpenForReading(const std::filesystem::path& path, uint64_t maxBytes = 0);
  // Opens for appending, creating the file when there is none.
  static RegularFile OpenForAppend(const std::filesystem::path& path);
  // Opens for writing from the start, creating the file or emptying it.
  static RegularFile OpenForWriting(const std::filesystem::path& path);

  // The whole of a regular file, read as OpenForReading opens it. False with
  // `error` (and `problem`, when given) set otherwise.
  static bool ReadAll(const std::filesystem::path& path, std::string* contents, std::string* error,
                      uint64_t maxBytes = 0, Problem* problem = nullptr);
  // Replaces `path` with `contents` as one step: written to a new temporary
  // file beside it (never an existing one, never through a link), synced,
  // then renamed over it; a crash leaves the old file or the new one whole.
  static bool WriteAtomically(const std::filesystem::path& path, std::string_view contents, std::string* error);
  // Makes the names in `folder` (a rename, a new file) survive a power cut.
  static bool SyncFolder(const std::filesystem::path& folder, std::string* error);

  bool isOpen() const { return fd_ >= 0; }
  explicit operator bool() const { return isOpen(); }
  // The file's size when it was opened.
  uint64_t size() const { return size_; }
  Problem problem() const { return problem_; }
  const std::string& error() const { return error_; }
  int fd() const { return fd_; }

  // Reads what is left of the file onto the end of `out`, up to the size
  // limit it was opened with.
  bool ReadRest(std::string* out, std::string* error);
  // All of `bytes`, or false with the reason ("the disk is full").
  bool Write(std::string_view bytes, std::string* error);
  bool Sync(std::string* error);
  // Cuts the file to `length` bytes (an append cut short by a full disk
  // is taken back so that no half line stays).
  bool Truncate(uint64_t length, std::string* error);
  // Hands the descriptor over to the caller, who closes it.
  int Release();
  void Close();

 private:
  RegularFile(int fd, uint64_t size, uint64_t maxBytes) : fd_(fd), size_(size), maxBytes_(maxBytes) {}
  static RegularFile Failed(Problem problem, std::string error);
  static RegularFile Checked(int fd, uint64_t maxBytes);

  int fd_ = -1;
  uint64_t size_ = 0;
  uint64_t maxBytes_ = 0;
  Problem problem_ = Problem::kNone;
  std::string error_;
};

}  // namespace engine
