#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "game/voxels/VoxModel.h"

namespace engine {
class Texture;
}

namespace kestrabo {

// A small model kept as voxels (projectile skins, bonus birds); the scene
// turns it into a mesh.
struct SmallVoxelModel {
  std::string name;
  std::filesystem::path file;
  VoxModel model;
};

// Everything loaded from one manifest. A .vox file that cannot be used is
// left out with a line in `errors` naming the file and the fault; the
// others still load.
struct ModelDatabase {
  std::shared_ptr<SOVoxelDatabaseIndexes> database;  // null when the manifest itself is unusable
  std::vector<std::string> modelNames;               // parallel to database->AllModelsVoxels
  size_t builtInModels = 0;                          // the manifest's models come first; the player's own follow them
  std::vector<SmallVoxelModel> skins;
  std::vector<SmallVoxelModel> birds;
  std::vector<std::string> errors;

  bool ok() const { return database && errors.empty(); }
  // The name of a level model of the database; empty for one it does not hold.
  std::string_view NameOf(const VoxelData* model) const;
  const SmallVoxelModel* FindSkin(std::string_view name) const;
  const SmallVoxelModel* FindBird(std::string_view name) const;
};

// Reads the manifest and every model it lists.
ModelDatabase LoadModelDatabase(const std::filesystem::path& manifestPath);

// The texture a model's colours are drawn from: one texel per palette
// entry (256 x 1, point filtered), entry i holding colour index i + 1.
std::shared_ptr<engine::Texture> MakePaletteTexture(const VoxModel& model);

// Where colour index `colorIndex` (1..255) sits in that texture, as stored
// in the model record: the texel centre times 10,000.
engine::Vector2Int PaletteTexelCoordinate(uint8_t colorIndex);

struct VoxelDataResult {
  VoxelDataRef data;
  std::string error;
};

// Places a .vox model on the grid: centred across it, standing on its
// floor, the file's z axis up. Ids come out ascending. Refuses a model
// larger than the grid, one without voxels and one that lists a cell twice.
VoxelDataResult BuildVoxelData(const VoxModel& model, const engine::Vector3Int& gridSize);

// The cell (x, y, z) of a .vox voxel on the grid (game axes), with the
// placement BuildVoxelData uses.
engine::Vector3Int GridCellOf(const VoxModel& model, const VoxVoxel& voxel, const engine::Vector3Int& gridSize);

// Finds the default manifest: beside the executable (assets/models/ in its
// folder or up to two folders above it), in ../share/kestrabo/models/, and
// last the build tree's generated models.
std::optional<std::filesystem::path> FindModelManifest();

}  // namespace kestrabo
