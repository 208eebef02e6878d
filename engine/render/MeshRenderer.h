#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TransformListener.h"
#include "engine/math/MathTypes.h"

namespace engine {

class Mesh;
class Material;
class Renderer;
class VoxelOcclusionGrid;

// Draws a shared mesh with a shared material at its object's transform.
//
// The on/off switch is Component::SetEnabled (or the object's SetActive):
// a renderer is drawn while it is active and enabled. Switching costs O(1),
// so the voxel pool can flip tens of thousands of them per level.
//
// Renderers sharing a mesh and a material are drawn as one instanced draw;
// each instance carries its own transform and, when it has a texture
// coordinate (SetUV), every vertex samples the material's texture there,
// which is how one cube mesh and one material show any palette colour.
//
// A renderer bound to a voxel cell that stands is drawn from instance data
// the Renderer keeps between frames: its colour and its place are picked up
// by themselves, but a change of `mesh`, `material`, `castShadows` or the
// object's layer while it stands needs MarkChanged().
class MeshRenderer : public Component, private TransformListener {
 public:
  MeshRenderer() = default;
  ~MeshRenderer() override;

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  bool castShadows = true;

  const Vector2& uv() const { return uv_; }
  bool useUV() const { return useUV_; }
  void SetUV(const Vector2& value);
  // Tells the Renderer to read this renderer afresh (see above).
  void MarkChanged();

  // Voxel grid binding (see VoxelOcclusionGrid): a bound renderer is skipped
  // while its cell is hidden inside the model. A cell has one renderer at a
  // time: binding another to it unbinds this one.
  void BindVoxelCell(std::shared_ptr<VoxelOcclusionGrid> grid, int cellId);
  void SetVoxelStanding(bool standing);
  const std::shared_ptr<VoxelOcclusionGrid>& voxelGrid() const { return grid_; }
  int voxelCell() const { return cell_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  void OnTransformChanged(Transform& transform) override;
  void Unbind();

  std::shared_ptr<VoxelOcclusionGrid> grid_;
  Renderer* registeredWith_ = nullptr;
  Vector2 uv_{0.0f};
  int32_t cell_ = -1;
  int32_t slot_ = -1;                 // index in the renderer's list of those walked each frame
  uint32_t batchHint_ = 0xFFFFFFFFu;  // the renderer's draw group last frame
  bool useUV_ = false;
  bool live_ = false;  // between OnEnable and OnDisable
};

}  // namespace engine
