#pragma once
#include <filesystem>
#include <optional>

namespace kestrabo::detail {

// The folder of the running executable, when the system tells.
std::optional<std::filesystem::path> ConfigExecutableDirectory();

}  // namespace kestrabo::detail
