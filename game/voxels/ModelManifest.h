#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/MathTypes.h"

namespace kestrabo {

// One .vox file named by the manifest; `file` is resolved against the
// manifest's folder.
struct ModelManifestEntry {
  std::string name;
  std::filesystem::path file;
  int line = 0;  // where the entry starts in the manifest
};

// The model manifest (TOML):
//
//   [grid]
//   size = [40, 40, 40]   # cells along x, y (up) and z; at most 1,022 on an
//                         # axis and 65,536 in all
//   voxel_size = 0.1      # world units per voxel edge
//
//   [[model]]             # level models, in level order
//   name = "chicken"
//   file = "chicken.vox"
//
//   [[skin]]              # projectile skins, by animal name
//   [[bird]]              # bonus birds, by bird kind
//
// Files are relative paths inside the manifest's folder.
struct ModelManifest {
  std::filesystem::path path;
  engine::Vector3Int gridSize{40, 40, 40};
  float voxelSize = 0.1f;
  std::vector<ModelManifestEntry> models;
  std::vector<ModelManifestEntry> skins;
  std::vector<ModelManifestEntry> birds;
};

struct ManifestReadResult {
  std::optional<ModelManifest> manifest;
  std::string error;  // "file:line: field: fault"

  explicit operator bool() const { return manifest.has_value(); }
};

// The most cells a grid may have: model voxel ids are 16-bit.
inline constexpr int kMaxGridCells = 65536;
// The most cells along one axis: the search for cut-off parts packs each
// coordinate, with a border cell on either side, into 10 bits.
inline constexpr int kMaxGridAxis = 1022;

ManifestReadResult ParseModelManifest(std::string_view text, const std::filesystem::path& path);
ManifestReadResult ReadModelManifest(const std::filesystem::path& path);

}  // namespace kestrabo
