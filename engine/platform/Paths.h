#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The folders the game reads from and writes to.
class Paths {
 public:
  // The running executable, resolved through /proc; empty if unknown.
  static std::filesystem::path ExecutablePath();
  static std::filesystem::path ExecutableDir();

  // Where the player's data of the application `folderName` lives:
  // $XDG_DATA_HOME/<folderName>, else $HOME/.local/share/<folderName>.
  // Relative values are ignored, as the XDG rules ask; nullopt when neither
  // variable gives an absolute folder.
  static std::optional<std::filesystem::path> UserDataDir(std::string_view folderName);
  static std::optional<std::filesystem::path> UserDataDir(std::string_view folderName, const char* xdgDataHome,
                                                          const char* home);
};

}  // namespace engine
