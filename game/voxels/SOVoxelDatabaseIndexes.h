#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/voxels/VoxelData.h"

namespace kestrabo {

// The model database: one grid shared by every model, the voxel size and
// the models in level order. Read-only once loaded (see ModelDatabase for
// how it is built from the manifest and its .vox files).
class SOVoxelDatabaseIndexes {
 public:
  std::vector<int32_t> newOrder;  // an ordering of model indexes; informational
  float voxelSize = 0.1f;         // world units per voxel edge
  engine::Vector3Int VoxelGridSize{40, 40, 40};
  std::vector<VoxelDataRef> AllModelsVoxels;  // database order = order of the first levels

  SOVoxelDatabaseIndexes();

  int32_t CellCount() const { return VoxelGridSize.x * VoxelGridSize.y * VoxelGridSize.z; }
};

}  // namespace kestrabo
