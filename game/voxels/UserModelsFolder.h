#pragma once
#include <filesystem>
#include <optional>

namespace kestrabo {

// Where the player keeps their own .vox models: models/ in the data folder
// (--data-dir DIR, else the user's data folder). Nullopt when there is no
// data folder at all.
std::optional<std::filesystem::path> UserModelsFolder(const std::filesystem::path& dataDir);

}  // namespace kestrabo
