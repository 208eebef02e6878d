/*
 * Plays one blast as a routine spread over four frames: find the voxels in reach, set them
 * falling, push their bodies, then switch the block off. A trigger entry starts it, and Hitted
 * turns further entries away until OnEnable clears it together with the body lists. The order
 * matters, because the manager adds the Rigidbody that the push looks up.
 */
#include "game/destruction/Dynamit.h"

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
  std::vector<VoxelCube*> voxels;
  voxels.reserve(hitColliders.size());
  for (engine::Collider* c : hitColliders)
    if (VoxelCube* v = c->gameObject().GetComponent<VoxelCube>()) voxels.push_back(v);
  co_await engine::NextFrame{};

  // Frame 2: every standing voxel caught starts fake motion.
  if (destoryManager) destoryManager->AssingPhysicsOfFaker(voxels, AsingPhysics::OnlyFake, 1);
  co_await engine::NextFrame{};

  // Frame 3: pushed away from the blast; voxels in full physics a bit harder.
  for (VoxelCube* v : voxels) {
    auto* body = v->gameObject().GetComponent<engine::Rigidbody>();
    // The manager sets at most 1024 waiting voxels falling per frame, so one still in its queue
    // has no body yet and gets no push.
    if (!body) continue;
    (v->isFakeRBD ? AllFakeRBDs : AllRBDs).push_back(body);
  }
  engine::Random& random = runtime().random();
  const Vector3 centre = origin.position();
  auto push = [&](engine::Rigidbody* body, float extra) {
    Vector3 away = body->position() - centre;
    // A body right at the centre has no direction; it goes up.
    const float length = glm::length(away);
    away = length > 1e-6f ? away / length : Vector3(0.0f, 1.0f, 0.0f);
    // With an Explopower of 1, fake bodies get an impulse of 0.5 to 1 and full physics ones 0.75
    // to 1.5, whatever their distance.
    const Vector3 impulse = away * Explopower * random.Range(0.5f, 1.0f) * extra;
    body->AddForceAtPosition(impulse, body->transform().position() + random.insideUnitSphere() * 0.02f,
                             engine::ForceMode::Impulse);
  };
  for (engine::Rigidbody* body : AllFakeRBDs) push(body, 1.0f);
  for (engine::Rigidbody* body : AllRBDs) push(body, 1.5f);
  co_await engine::NextFrame{};

  // Frame 4: the block is gone.
  if (ParentGameobject) ParentGameobject->SetActive(false);
}

}  // namespace kestrabo
