#pragma once
#include <cstddef>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/voxels/VoxelGrid.h"

namespace kestrabo {

class VoxelCube;

// Every pooled voxel by grid coordinate. The pool lists its voxels by cell
// id, so a coordinate finds its voxel by arithmetic over that list instead
// of a hash map holding one node per cell.
class VoxelDict {
 public:
  // `voxels` is the pool's list, by cell id, and outlives this view.
  void Bind(const std::vector<VoxelCube*>& voxels, const engine::Vector3Int& grid) {
    voxels_ = &voxels;
    grid_ = grid;
  }
  void clear() { voxels_ = nullptr; }

  size_t size() const { return voxels_ ? voxels_->size() : 0; }

  // The voxel of `cell`, or nullptr outside the grid.
  VoxelCube* Find(const engine::Vector3Int& cell) const {
    if (!voxels_ || cell.x < 0 || cell.y < 0 || cell.z < 0 || cell.x >= grid_.x || cell.y >= grid_.y ||
        cell.z >= grid_.z)
      return nullptr;
    const size_t id = static_cast<size_t>(VoxelCellId(grid_, cell));
    return id < voxels_->size() ? (*voxels_)[id] : nullptr;
  }

 private:
  const std::vector<VoxelCube*>* voxels_ = nullptr;
  engine::Vector3Int grid_{0};
};

}  // namespace kestrabo
