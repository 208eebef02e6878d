#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {

class MeshRenderer;

// What the renderer knows about a voxel model's grid, so that it never sends
// the GPU a cube that cannot be seen.
//
// Cells use the model grid's ids: id = x + X * (z + Z * y). A cell is
// *standing* while the renderer bound to it is enabled and active AND the
// game has not marked it fallen. A standing cell whose six face neighbours
// all stand is hidden inside the model and is skipped when drawing; the
// moment one neighbour stops standing it is drawn again (the bookkeeping is
// incremental, one update per change, so this stays exact and cheap).
//
// Use from the voxel code:
//   auto grid = std::make_shared<VoxelOcclusionGrid>(Vector3Int{X, Y, Z});
//   // once per pooled voxel, at creation:
//   voxel.meshRenderer->BindVoxelCell(grid, cellId);
//   // when a voxel is knocked off its cell (it starts to fall):
//   voxel.meshRenderer->SetVoxelStanding(false);
//   // when it is put back into a model (build or reset):
//   voxel.meshRenderer->SetVoxelStanding(true);
// Switching the renderer off (or deactivating its object) also counts as
// not standing, so a reset that turns every renderer off needs no more.
//
// The grid also records, per standing cell, which of its 26 neighbours
// stand; the renderer turns that into soft ambient occlusion at the cube's
// edges and corners.
//
// It keeps the list of cells whose drawing may have changed since the
// renderer last looked (standing, hidden, shading, and what the bound
// renderer reports: its colour or its place), so that the renderer keeps
// the standing voxels' instances between frames and rewrites only those.
class VoxelOcclusionGrid {
 public:
  explicit VoxelOcclusionGrid(Vector3Int size);

  const Vector3Int& size() const { return size_; }
  int cellCount() const { return static_cast<int>(standing_.size()); }
  int CellId(int x, int y, int z) const { return x + size_.x * (z + size_.z * y); }
  Vector3Int Coordinate(int id) const { return {id % size_.x, id / (size_.x * size_.z), (id / size_.x) % size_.z}; }
  bool Contains(int id) const { return id >= 0 && id < cellCount(); }

  bool standing(int id) const { return standing_[static_cast<size_t>(id)] != 0; }
  // A standing cell with all six face neighbours standing.
  bool hidden(int id) const;
  // Bit n set when neighbour n stands, n = (dx+1) + 3 (dy+1) + 9 (dz+1),
  // bit 13 (the cell itself) is never set.
  uint32_t neighbourMask(int id) const { return mask_[static_cast<size_t>(id)]; }
  int standingCount() const { return standingCount_; }
  // Counts hidden cells now (a test and statistics aid, walks the grid).
  int CountHidden() const;

  // Called by MeshRenderer; the voxel code goes through the renderer.
  void SetLive(int id, bool live);
  void SetMarked(int id, bool standing);
  bool live(int id) const { return live_[static_cast<size_t>(id)] != 0; }
  bool marked(int id) const { return marked_[static_cast<size_t>(id)] != 0; }
  // The renderer bound to a cell (the last one bound), or nullptr.
  void SetRenderer(int id, MeshRenderer* renderer);
  MeshRenderer* renderer(int id) const { return renderers_[static_cast<size_t>(id)]; }

  // What changed about a cell: whether it stands or its neighbours do (its
  // shading, whether it is enclosed), or something of its renderer's.
  static constexpr uint8_t kShapeChanged = 1, kRendererChanged = 2;
  // Cells changed since the last ClearChanges, each once, in the order they
  // first changed, and what changed about each.
  void Touch(int id, uint8_t what) {
    auto i = static_cast<size_t>(id);
    if (!changed_[i]) changes_.push_back(id);
    changed_[i] |= what;
  }
  std::span<const int32_t> changes() const { return changes_; }
  uint8_t changed(int id) const { return changed_[static_cast<size_t>(id)]; }
  void ClearChanges();

  static constexpr uint32_t kFaceMask = (1u << 4) | (1u << 22) | (1u << 10) | (1u << 16) | (1u << 12) | (1u << 14);

 private:
  void Refresh(int id);

  Vector3Int size_;
  std::vector<uint8_t> live_;
  std::vector<uint8_t> marked_;
  std::vector<uint8_t> standing_;
  std::vector<uint32_t> mask_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<uint8_t> changed_;
  std::vector<int32_t> changes_;
  int standingCount_ = 0;
};

}  // namespace engine
