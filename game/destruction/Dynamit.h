#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
class MeshRenderer;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace engine

namespace kestrabo {

class DestroyManager;

// A block of dynamite: the first thing to enter its trigger sets it off. The
// standing voxels around it start falling and every caught voxel is pushed
// away from the blast. Reactivating the block arms it again.
class Dynamit : public engine::Component {
 public:
  engine::SceneObject* ParentGameobject = nullptr;  // deactivated when the blast is over
  engine::Collider* DynamitHitCollider = nullptr;   // not used
  uint32_t VoxelLayerMask = 0;                      // voxel layers only
  DestroyManager* destoryManager = nullptr;
  std::vector<engine::Collider*> hitColliders;
  std::vector<engine::Rigidbody*> AllRBDs;
  std::vector<engine::Rigidbody*> AllFakeRBDs;
  engine::Transform* ExplosionOrigin = nullptr;  // this object's transform when not wired
  float Explopower = 1.0f;
  engine::MeshRenderer* myMeshRenderer = nullptr;
  bool Hitted = false;
  float radius = 5.0f;
  float power = 10.0f;           // editor drawing only
  float upwardsModifier = 0.0f;  // not used
  int forceMode = 0;             // not used

  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  engine::Routine ProcessColision();
};

}  // namespace kestrabo
