#pragma once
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
    kWriteFails,  // every write and sync fails with an I/O error
    kDiskFull,    // nothing can grow: writes past a file's end fail
    kReadOnly,    // files open read-only, nothing can be created or renamed
  };

  // Puts the wrapping file system under the connections opened from now on
  // (Inject does it too): a store opened before it never sees a fault.
  static void Install();
  // From now on the files in `folder` (not below it) behave as `fault` says.
  static void Inject(const std::filesystem::path& folder, Fault fault);
  static void Clear();
  static Fault For(const std::filesystem::path& file);
  // For the store's own file operations: the error text of an operation that
  // would change `file` under the injected fault; empty when it may proceed.
  static std::string BlockedChange(const std::filesystem::path& file);
};

}  // namespace engine::detail
