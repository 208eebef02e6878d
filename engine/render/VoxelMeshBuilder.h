#pragma once
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace engine {

class Mesh;

// Builds one mesh from a small voxel grid (projectile skins, birds, props):
// only faces between a filled and an empty cell are emitted, and every
// vertex bakes its cell colour darkened by the classic three-neighbour
// ambient occlusion, so the result reads as solid cubes in one draw.
class VoxelMeshBuilder {
 public:
  // `cells` holds size.x * size.y * size.z colours, cell (x, y, z) at
  // x + X * (z + Z * y) (the model grid's order); alpha 0 means empty.
  // `pivot` is the point of the grid's box (fractions of its size) placed
  // at the mesh origin.
  static std::shared_ptr<Mesh> Build(const Vector3Int& size, const std::vector<Color>& cells, float voxelSize,
                                     const Vector3& pivot = Vector3(0.5f), bool ambientOcclusion = true);
};

}  // namespace engine
