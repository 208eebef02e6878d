#pragma once
#include <filesystem>
#include <optional>

namespace engine {

// The folders the game reads from and writes to.
class Paths {
 public:
  // The running executable, resolved through /proc; empty if unknown.
  static std::filesystem::path ExecutablePath();
  static std::filesystem::path ExecutableDir();

  // Where the player's data lives: $XDG_DATA_HOME/kestrabo, else
  // $HOME/.local/share/kestrabo. Relative values are ignored, as the XDG
  // rules ask; nullopt when neither variable gives an absolute folder.
  static std::optional<std::filesystem::path> UserDataDir();
  static std::optional<std::filesystem::path> UserDataDir(const char* xdgDataHome, const char* home);
};

}  // namespace engine
