/*
 * Picks the models folder by precedence, an explicit data directory before the user's own, without
 * checking that the folder exists.
 */
#include "game/voxels/UserModelsFolder.h"

#include "engine/platform/Paths.h"
#include "game/common/DataFolderName.h"

namespace kestrabo {

std::optional<std::filesystem::path> UserModelsFolder(const std::filesystem::path& dataDir) {
  if (!dataDir.empty()) return dataDir / "models";
  if (auto dir = engine::Paths::UserDataDir(kDataFolderName)) return *dir / "models";
  return std::nullopt;
}

}  // namespace kestrabo
