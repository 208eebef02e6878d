/*
 * Keeps the renderer's list and the bound voxel cell in step with whether this component is live.
 * Binding and enabling may come in either order: OnEnable marks a cell already bound, and
 * BindVoxelCell marks the new one if already live.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/VoxelOcclusionGrid.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
  if (registeredWith_) registeredWith_->Remove(*this);
  if (grid_ && live_) grid_->SetLive(cell_, false);
}

void MeshRenderer::OnEnable() {
  live_ = true;
  if (grid_) grid_->SetLive(cell_, true);
  if (!registeredWith_ && runtime().hasRenderer()) runtime().renderer().Add(*this);
}

void MeshRenderer::OnDisable() {
  live_ = false;
  if (grid_) grid_->SetLive(cell_, false);
  if (registeredWith_) registeredWith_->Remove(*this);
}

void MeshRenderer::BindVoxelCell(std::shared_ptr<VoxelOcclusionGrid> grid, int cellId) {
  // Must run before grid_ and cell_ are replaced, or the old cell would stay marked live.
  if (grid_ && live_) grid_->SetLive(cell_, false);
  grid_ = std::move(grid);
  cell_ = grid_ && grid_->Contains(cellId) ? cellId : -1;
  if (!grid_ || cell_ < 0) {
    grid_.reset();
    cell_ = -1;
    return;
  }
  if (live_) grid_->SetLive(cell_, true);
}

void MeshRenderer::SetVoxelStanding(bool standing) {
  if (grid_) grid_->SetMarked(cell_, standing);
}

}  // namespace engine
