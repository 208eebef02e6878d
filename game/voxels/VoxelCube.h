#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace engine {
class MeshRenderer;
class SphereCollider;
class BoxCollider;
}  // namespace engine

namespace kestrabo {

// State of one pooled voxel object. The pool holds one per grid cell and
// reuses it for every level; it overrides no frame callback, so the tens of
// thousands of them cost nothing per frame.
//
// The renderer and colliders are made the first time a model uses the cell
// (most cells of the grid never belong to any model) and kept from then on;
// until then they are null. They are components of the same scene object,
// which owns them for as long as it owns this one, hence plain pointers.
class VoxelCube : public engine::Component {
 public:
  int32_t index = 0;                       // cell id of this object
  engine::Vector3 randomDirection{0.0f};   // unit vector drawn at creation
  engine::Vector3Int vector3DPosition{0};  // grid coordinate (x, y, z)
  engine::Vector3 WorldPosition{0.0f};     // centre of the cell, fixed at creation
  engine::MeshRenderer* meshRenderer = nullptr;
  // The renderer carries the shared cube mesh and this voxel's own texture
  // coordinate, so it is also the holder whose coordinates are rewritten.
  engine::MeshRenderer* meshCube = nullptr;
  engine::SphereCollider* mySphereCollider = nullptr;
  engine::BoxCollider* myBoxCollider = nullptr;
  // The material variation drawn for this voxel when the pool was made.
  uint8_t materialVariation = 0;
  bool isModel = false;
  bool isStatic = true;
  bool isFakeRBD = false;
};

}  // namespace kestrabo
