/*
 * Keeps track of which voxels stand and which are enclosed. SetLive and SetMarked store their flag
 * and call Refresh, which combines both and, on a change, updates the masks of the neighbours.
 * Touched cells collect in a list until ClearChanges empties it.
 */
#include "engine/render/VoxelOcclusionGrid.h"

#include <algorithm>

namespace engine {

VoxelOcclusionGrid::VoxelOcclusionGrid(Vector3Int size) : size_(glm::max(size, Vector3Int(1))) {
  const auto n = static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y) * static_cast<size_t>(size_.z);
  live_.assign(n, 0);
  // Marked from the start, so a cell stands as soon as it is live.
  marked_.assign(n, 1);
  standing_.assign(n, 0);
  mask_.assign(n, 0);
  renderers_.assign(n, nullptr);
  changed_.assign(n, 0);
}

void VoxelOcclusionGrid::SetRenderer(int id, MeshRenderer* renderer) {
  if (!Contains(id)) return;
  renderers_[static_cast<size_t>(id)] = renderer;
  Touch(id, kRendererChanged);
}

void VoxelOcclusionGrid::ClearChanges() {
  // Resets only the listed cells, so the cost follows the number of changes and not the grid's
  // size.
  for (int32_t id : changes_) changed_[static_cast<size_t>(id)] = 0;
  changes_.clear();
}

bool VoxelOcclusionGrid::hidden(int id) const {
  auto i = static_cast<size_t>(id);
  // A cell on the grid's border is never hidden, because the bit of a neighbour outside the grid
  // is never set.
  return standing_[i] && (mask_[i] & kFaceMask) == kFaceMask;
}

int VoxelOcclusionGrid::CountHidden() const {
  int n = 0;
  for (int id = 0; id < cellCount(); ++id) n += hidden(id);
  return n;
}

void VoxelOcclusionGrid::SetLive(int id, bool live) {
  if (!Contains(id)) return;
  live_[static_cast<size_t>(id)] = live;
  Refresh(id);
}

void VoxelOcclusionGrid::SetMarked(int id, bool standing) {
  if (!Contains(id)) return;
  marked_[static_cast<size_t>(id)] = standing;
  Refresh(id);
}

void VoxelOcclusionGrid::Refresh(int id) {
  const auto i = static_cast<size_t>(id);
  const uint8_t now = live_[i] && marked_[i];
  // Setting the same state twice must end here, or standingCount_ would drift.
  if (now == standing_[i]) return;
  standing_[i] = now;
  standingCount_ += now ? 1 : -1;
  Touch(id, kShapeChanged);
  // Tell the 26 neighbours: the bit of this cell, seen from a neighbour at
  // offset d, is the one for offset -d.
  const Vector3Int c = Coordinate(id);
  for (int dz = -1; dz <= 1; ++dz)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy && !dz) continue;
        const Vector3Int p = c + Vector3Int(dx, dy, dz);
        if (p.x < 0 || p.y < 0 || p.z < 0 || p.x >= size_.x || p.y >= size_.y || p.z >= size_.z) continue;
        // For the neighbour at dx = 1 this is 0 + 3 + 9 = 12, its bit for the cell at -x and one
        // of the six in kFaceMask.
        const int bit = (1 - dx) + 3 * (1 - dy) + 9 * (1 - dz);
        const int n = CellId(p.x, p.y, p.z);
        uint32_t& m = mask_[static_cast<size_t>(n)];
        if (now)
          m |= 1u << bit;
        else
          m &= ~(1u << bit);
        // Its shading (and perhaps whether it is enclosed) changed; only a
        // standing cell is drawn with its mask.
        if (standing_[static_cast<size_t>(n)]) Touch(n, kShapeChanged);
      }
}

}  // namespace engine
