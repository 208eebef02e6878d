#include "game/destruction/Dynamit.h"

#include <unordered_set>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Waits.h"
#include "game/destruction/DestroyManager.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

using engine::Vector3;

void Dynamit::OnEnable() {
  Hitted = false;
  if (myMeshRenderer) myMeshRenderer->SetEnabled(true);
  AllRBDs.clear();
  AllFakeRBDs.clear();
}

void Dynamit::OnTriggerEnter(engine::Collider&) {
  if (Hitted) return;
  // Set before the routine starts, so a second collider entering while the blast runs cannot start
  // another.
  Hitted = true;
  StartRoutine(ProcessColision());
}

engine::Routine Dynamit::ProcessColision() {
  engine::Transform& origin = ExplosionOrigin ? *ExplosionOrigin : transform();

  // Frame 1: what the blast reaches.
  engine::PhysicsWorld::Of(runtime()).OverlapSphere(origin.position(), radius, hitColliders, VoxelLayerMask);
  // A standing voxel has two colliders and the query finds both: each
  // voxel is listed once, where it was first found, and so pushed once.
  std::vector<VoxelCube*> voxels;
  voxels.reserve(hitColliders.size());
  std::unordered_set<VoxelCube*> listed;
  for (engine::Collider* c : hitColliders)
    if (VoxelCube* v = c->gameObject().GetComponent<VoxelCube>(); v && listed.insert(v).second) voxels.push_back(v);
  co_await engine::NextFrame{};

  // Frame 2: every standing voxel caught starts fake motion.
  if (destoryManager) destoryManager->AssingPhysicsOfFaker(voxels, AsingPhysics::OnlyFake, 1);
  co_await engine::NextFrame{};

  // Frame 3: pushed away from the blast; voxels in full physics a bit harder.
  // A body right at the centre has no direction; it goes up.
  const Vector3 centre = origin.position();
  const Vector3 up(0.0f, 1.0f, 0.0f);
  for (VoxelCube* v : voxels) {
    if (auto* body = v->gameObject().GetComponent<engine::Rigidbody>())
      (v->isFakeRBD ? AllFakeRBDs : AllRBDs).push_back(body);
    else if (v->isStatic && destoryManager)
      // Still waiting for its frame of a big blast: pushed once it falls.
      destoryManager->PushWhenFalling(v, centre, Explopower, up);
  }
  engine::Random& random = runtime().random();
  for (engine::Rigidbody* body : AllFakeRBDs)
    DestroyManager::PushFromBlast(random, *body, false, centre, Explopower, up);
  for (engine::Rigidbody* body : AllRBDs) DestroyManager::PushFromBlast(random, *body, true, centre, Explopower, up);
  co_await engine::NextFrame{};

  // Frame 4: the block is gone.
  if (ParentGameobject) ParentGameobject->SetActive(false);
}

}  // namespace kestrabo
