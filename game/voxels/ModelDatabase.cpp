/*
 * Turns the manifest and its .vox files into the game's model database, and finds that manifest on
 * disk. Level models go from the reader through grid placement into parallel lists of cell ids and
 * texture coordinates, with a palette texture per model; skins and birds stay as voxels. A model
 * file that fails adds an error and is skipped, while a failed manifest leaves the database null.
 */
#include "game/voxels/ModelDatabase.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <system_error>

#include "engine/render/Texture.h"
#include "game/voxels/ModelManifest.h"
#include "game/voxels/VoxReader.h"
#include "game/voxels/detail/ExecutablePath.h"

namespace kestrabo {

namespace {

constexpr int kPaletteSize = 256;

// Returns the first match or null. The pointer leads into the list, so it is good only until the
// list is changed or destroyed.
const SmallVoxelModel* FindByName(const std::vector<SmallVoxelModel>& list, std::string_view name) {
  for (const SmallVoxelModel& m : list)
    if (m.name == name) return &m;
  return nullptr;
}

void LoadSmall(const std::vector<ModelManifestEntry>& entries, std::vector<SmallVoxelModel>& out,
               std::vector<std::string>& errors) {
  for (const ModelManifestEntry& e : entries) {
    VoxReadResult r = ReadVoxFile(e.file);
    if (!r) {
      errors.push_back(fmt::format("{}: {}", e.file.string(), r.error));
      continue;
    }
    out.push_back({e.name, e.file, std::move(*r.model)});
  }
}

}  // namespace

// Compares addresses, not contents, so an equal copy of a model has no name here. The view points
// into modelNames and lives no longer than that entry.
std::string_view ModelDatabase::NameOf(const VoxelData* model) const {
  if (!database || !model) return {};
  const auto& models = database->AllModelsVoxels;
  for (size_t i = 0; i < models.size() && i < modelNames.size(); ++i)
    if (models[i].get() == model) return modelNames[i];
  return {};
}

const SmallVoxelModel* ModelDatabase::FindSkin(std::string_view name) const {
  return FindByName(skins, name);
}
const SmallVoxelModel* ModelDatabase::FindBird(std::string_view name) const {
  return FindByName(birds, name);
}

std::shared_ptr<engine::Texture> MakePaletteTexture(const VoxModel& model) {
  auto texture = std::make_shared<engine::Texture>(kPaletteSize, 1);
  texture->name = "model palette";
  texture->filterMode = engine::Texture::FilterMode::Point;
  texture->wrapMode = engine::Texture::WrapMode::Clamp;
  std::vector<uint8_t>& px = texture->mutablePixels();
  for (size_t i = 0; i < kPaletteSize; ++i) {
    const uint32_t c = model.palette[i];
    px[4 * i + 0] = RedOf(c);
    px[4 * i + 1] = GreenOf(c);
    px[4 * i + 2] = BlueOf(c);
    px[4 * i + 3] = 255;  // voxels are opaque whatever the editor kept in alpha
  }
  texture->Apply();
  return texture;
}

engine::Vector2Int PaletteTexelCoordinate(uint8_t colorIndex) {
  // Index 0 shares the texel of index 1. Index 1 gives 0.5 / 256 * 10000 = 19.53, stored as 20,
  // and index 255 gives 9941. Rounding shifts the point by little more than a hundredth of a
  // texel, so point filtering still hits the right one. The 5000 is the middle of the single row.
  const int texel = std::max(0, int(colorIndex) - 1);
  const double u = (texel + 0.5) / kPaletteSize;
  return {int(std::lround(u * 10000.0)), 5000};
}

// An odd gap rounds down: a model 7 wide on a grid of 40 gets offset 16, leaving 16 free cells
// before it and 17 after. The model must fit the grid, which BuildVoxelData checks first.
engine::Vector3Int GridCellOf(const VoxModel& model, const VoxVoxel& v, const engine::Vector3Int& grid) {
  // The file's x, y, z are our x, z, y.
  const int offsetX = (grid.x - model.size.x) / 2;
  const int offsetZ = (grid.z - model.size.y) / 2;
  return {v.x + offsetX, v.z, v.y + offsetZ};
}

VoxelDataResult BuildVoxelData(const VoxModel& model, const engine::Vector3Int& grid) {
  VoxelDataResult r;
  if (model.voxels.empty()) {
    r.error = "holds no voxel";
    return r;
  }
  if (model.size.x > grid.x || model.size.z > grid.y || model.size.y > grid.z) {
    r.error = fmt::format("model is {} x {} x {} (width x height x depth), larger than the {} x {} x {} grid",
                          model.size.x, model.size.z, model.size.y, grid.x, grid.y, grid.z);
    return r;
  }
  struct Cell {
    int id;
    uint8_t color;
  };
  std::vector<Cell> cells;
  cells.reserve(model.voxels.size());
  for (const VoxVoxel& v : model.voxels) {
    const engine::Vector3Int c = GridCellOf(model, v, grid);
    // Ids count along x, then z, then y: on a 40 x 40 x 40 grid the cell (3, 2, 5) becomes 3 + 40
    // * (5 + 40 * 2) = 3403.
    cells.push_back({c.x + grid.x * (c.z + grid.z * c.y), v.colorIndex});
  }
  // Ascending ids: the model is revealed bottom layer first.
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.id < b.id; });
  for (size_t i = 1; i < cells.size(); ++i)
    if (cells[i].id == cells[i - 1].id) {
      const int id = cells[i].id;
      // Takes the id apart again: 3403 gives 3, 5, 2, which are grid cells in the file's axis
      // order, height last. Sorting has put equal ids side by side, so comparing neighbours was
      // enough to find the pair.
      r.error = fmt::format("lists the voxel at ({}, {}, {}) twice", id % grid.x, (id / grid.x) % grid.z,
                            id / (grid.x * grid.z));
      return r;
    }

  std::vector<uint16_t> ids, us, vs;
  ids.reserve(cells.size());
  us.reserve(cells.size());
  vs.reserve(cells.size());
  for (const Cell& c : cells) {
    const engine::Vector2Int uv = PaletteTexelCoordinate(c.color);
    // Fits 16 bits as long as the grid keeps the manifest's limit of 65,536 cells, since the last
    // id is then 65,535.
    ids.push_back(static_cast<uint16_t>(c.id));
    us.push_back(static_cast<uint16_t>(uv.x));
    vs.push_back(static_cast<uint16_t>(uv.y));
  }
  r.data = std::make_shared<VoxelData>(std::move(ids), std::move(us), std::move(vs), MakePaletteTexture(model));
  return r;
}

ModelDatabase LoadModelDatabase(const std::filesystem::path& manifestPath) {
  ModelDatabase out;
  ManifestReadResult manifest = ReadModelManifest(manifestPath);
  if (!manifest) {
    out.errors.push_back(manifest.error);
    return out;
  }
  const ModelManifest& m = *manifest.manifest;
  auto db = std::make_shared<SOVoxelDatabaseIndexes>();
  db->voxelSize = m.voxelSize;
  db->VoxelGridSize = m.gridSize;
  for (const ModelManifestEntry& e : m.models) {
    VoxReadResult r = ReadVoxFile(e.file);
    if (!r) {
      out.errors.push_back(fmt::format("{}: {}", e.file.string(), r.error));
      continue;
    }
    VoxelDataResult built = BuildVoxelData(*r.model, m.gridSize);
    if (!built.data) {
      out.errors.push_back(fmt::format("{}: {}", e.file.string(), built.error));
      continue;
    }
    // Both lists grow together and only on success, which keeps each name at its model's index.
    db->AllModelsVoxels.push_back(std::move(built.data));
    out.modelNames.push_back(e.name);
  }
  out.builtInModels = db->AllModelsVoxels.size();
  LoadSmall(m.skins, out.skins, out.errors);
  LoadSmall(m.birds, out.birds, out.errors);
  out.database = std::move(db);
  return out;
}

std::optional<std::filesystem::path> FindModelManifest() {
  std::vector<std::filesystem::path> candidates;
  if (auto exe = detail::ExecutableDirectory()) {
    std::filesystem::path dir = *exe;
    for (int up = 0; up < 3; ++up) {
      candidates.push_back(dir / "assets" / "models" / "manifest.toml");
      // A root folder is its own parent, so the climb ends there.
      if (!dir.has_parent_path() || dir.parent_path() == dir) break;
      dir = dir.parent_path();
    }
    candidates.push_back(exe->parent_path() / "share" / "kestrabo" / "models" / "manifest.toml");
  }
#ifdef KESTRABO_BUILD_MODELS_DIR
  candidates.push_back(std::filesystem::path(KESTRABO_BUILD_MODELS_DIR) / "manifest.toml");
#endif
  for (const auto& c : candidates) {
    // The error_code form does not throw on a folder that cannot be read; the search moves on to
    // the next candidate.
    std::error_code ec;
    if (std::filesystem::is_regular_file(c, ec)) return c;
  }
  return std::nullopt;
}

}  // namespace kestrabo
