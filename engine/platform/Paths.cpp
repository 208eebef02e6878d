/*
 * Works out folders from the /proc link of the running process and from environment variables,
 * answering with an empty path or nullopt when a lookup gives nothing usable.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <system_error>

namespace engine {

std::filesystem::path Paths::ExecutablePath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : p;
}

std::filesystem::path Paths::ExecutableDir() {
  return ExecutablePath().parent_path();
}

std::optional<std::filesystem::path> Paths::UserDataDir(std::string_view folderName) {
  return UserDataDir(folderName, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::optional<std::filesystem::path> Paths::UserDataDir(std::string_view folderName, const char* xdgDataHome,
                                                        const char* home) {
  // An empty or relative value falls through to the home folder: "data" and "/home/u" give
  // /home/u/.local/share/<folderName>.
  if (xdgDataHome && *xdgDataHome) {
    std::filesystem::path p(xdgDataHome);
    if (p.is_absolute()) return p / folderName;
  }
  if (home && *home) {
    std::filesystem::path p(home);
    if (p.is_absolute()) return p / ".local" / "share" / folderName;
  }
  return std::nullopt;
}

}  // namespace engine
