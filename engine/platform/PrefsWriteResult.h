#pragma once
#include <string>

namespace engine {

// What became of a write to the preference store.
struct PrefsWriteResult {
  // The store now holds the new values. False: nothing of the write was
  // applied and the previous values are intact.
  bool ok = true;
  // The values are on disk and survive a crash. False for in-memory stores
  // and for a store opened while another game holds the file.
  bool persisted = true;
  std::string error;

  explicit operator bool() const { return ok; }
};

}  // namespace engine
