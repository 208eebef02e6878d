#include "engine/render/MeshRenderer.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/VoxelOcclusionGrid.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
  if (registeredWith_) registeredWith_->Remove(*this);
  Unbind();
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

void MeshRenderer::SetUV(const Vector2& value) {
  uv_ = value;
  useUV_ = true;
  MarkChanged();
}

void MeshRenderer::MarkChanged() {
  if (grid_) grid_->Touch(cell_, VoxelOcclusionGrid::kRendererChanged);
}

void MeshRenderer::OnTransformChanged(Transform& /*transform*/) {
  // Only a standing voxel's instance is kept; one that falls is written
  // afresh every frame anyway.
  if (grid_ && grid_->standing(cell_)) grid_->Touch(cell_, VoxelOcclusionGrid::kRendererChanged);
}

void MeshRenderer::Unbind() {
  if (!grid_) return;
  if (live_) grid_->SetLive(cell_, false);
  if (grid_->renderer(cell_) == this) grid_->SetRenderer(cell_, nullptr);
  if (transform().listener() == this) transform().SetListener(nullptr);
  grid_.reset();
  cell_ = -1;
}

void MeshRenderer::BindVoxelCell(std::shared_ptr<VoxelOcclusionGrid> grid, int cellId) {
  // Re-registered around the change, so the Renderer never keeps an
  // instance for a cell this renderer left.
  Renderer* renderer = registeredWith_;
  if (renderer) renderer->Remove(*this);
  Unbind();
  if (grid && grid->Contains(cellId)) {
    // A cell has one renderer: one bound before lets go of it.
    if (MeshRenderer* previous = grid->renderer(cellId); previous && previous != this)
      previous->BindVoxelCell(nullptr, -1);
    grid_ = std::move(grid);
    cell_ = cellId;
    grid_->SetRenderer(cell_, this);
    transform().SetListener(this);
    if (live_) grid_->SetLive(cell_, true);
  }
  if (renderer) renderer->Add(*this);
}

void MeshRenderer::SetVoxelStanding(bool standing) {
  if (grid_) grid_->SetMarked(cell_, standing);
}

}  // namespace engine
