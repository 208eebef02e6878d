#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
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
// each instance carries its own transform and, when useUV is set, its own
// texture coordinate: every vertex then samples the material's texture at
// `uv`, which is how one cube mesh and one material show any palette colour.
// Set the colour with SetUV() rather than by editing a shared mesh.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  ~MeshRenderer() override;

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  Vector2 uv{0.0f};
  bool useUV = false;
  bool castShadows = true;

  void SetUV(const Vector2& value) {
    uv = value;
    useUV = true;
  }

  // Voxel grid binding (see VoxelOcclusionGrid): a bound renderer is skipped
  // while its cell is hidden inside the model.
  void BindVoxelCell(std::shared_ptr<VoxelOcclusionGrid> grid, int cellId);
  void SetVoxelStanding(bool standing);
  const std::shared_ptr<VoxelOcclusionGrid>& voxelGrid() const { return grid_; }
  int voxelCell() const { return cell_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  std::shared_ptr<VoxelOcclusionGrid> grid_;
  Renderer* registeredWith_ = nullptr;
  int32_t cell_ = -1;
  int32_t slot_ = -1;                 // index in the renderer's list
  bool live_ = false;                 // between OnEnable and OnDisable
  uint32_t batchHint_ = 0xFFFFFFFFu;  // the renderer's draw group last frame
};

}  // namespace engine
