/*
 * Follows the Linux link /proc/self/exe and returns the folder holding its target; a failed or
 * empty read gives nullopt rather than an exception.
 */
#include "game/config/detail/ExecutableDirectory.h"

#include <system_error>

namespace kestrabo::detail {

std::optional<std::filesystem::path> ConfigExecutableDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::nullopt;
  return exe.parent_path();
}

}  // namespace kestrabo::detail
