#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::detail {

// Test hook: makes the files of one folder behave like a failing disk, a
// full disk or a read-only mount, below SQLite (as a wrapping file system)
// and in the store's own file operations. Tests need it because permission
// bits do not stop root, which CI runs as. Without an injected fault every
// call passes straight through.
class PrefsFaults {
 public:
  enum class Fault {
    kNone,
    kWriteFails,   // every write and sync fails with an I/O error
    kDiskFull,     // nothing can grow: writes past a file's end fail
    kReadOnly,     // files open read-only, nothing can be created or renamed
    kLimitedRoom,  // the files share a number of free bytes (SetFreeBytes)
  };

  // Puts the wrapping file system under the connections opened from now on
  // (Inject does it too): a store opened before it never sees a fault.
  static void Install();
  // From now on the files in `folder` (not below it) behave as `fault` says.
  static void Inject(const std::filesystem::path& folder, Fault fault);
  // A disk with `bytes` free for the files of `folder`: growing a file uses
  // room up, shrinking or deleting one gives it back, and a write that
  // needs more than is left fails as on a full disk.
  static void InjectFreeBytes(const std::filesystem::path& folder, int64_t bytes);
  // The room left, changed while the files are in use (a disk that frees up).
  static void SetFreeBytes(int64_t bytes);
  static int64_t FreeBytes();
  static void Clear();
  // Kills this process (as kill -9 would) when the store's repair reaches
  // step `step` (1: marked, 2: kept aside, 3: new store built, 4: in place);
  // 0 for never. For tests that run the repair in a child process.
  static void KillAtRepairStep(int step);
  static void RepairStep(int step);
  static Fault For(const std::filesystem::path& file);
  // For the store's own file operations: the error text of an operation that
  // would change `file` under the injected fault; empty when it may proceed.
  static std::string BlockedChange(const std::filesystem::path& file);
};

}  // namespace engine::detail
