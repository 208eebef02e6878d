#include "game/shooting/ProjectileController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/Waits.h"
#include "game/audio/SoundManager.h"
#include "game/common/GunKinds.h"
#include "game/destruction/CameraShake.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/ProjSets.h"
#include "game/shooting/Animal.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

using engine::Vector3;

namespace {

void PlayFx(engine::Runtime& runtime, const SoundFX SoundManager::*pool, float volume) {
  if (SoundManager* sm = SoundManager::instance(runtime).get()) sm->PlayRandomSoundFX(sm->*pool, volume);
}

void PlayPool(engine::Runtime& runtime, const SoundFX& pool, float volume) {
  if (SoundManager* sm = SoundManager::instance(runtime).get()) sm->PlayRandomSoundFX(pool, volume);
}

bool SoundEnabled(engine::Runtime& runtime) {
  const SoundManager* sound = SoundManager::instance(runtime).get();
  return sound && sound->EnableSound;
}

}  // namespace

Animal* ProjectileController::EnableAnimal(AnimalType AnimType) {
  Animal* shown = nullptr;
  for (Animal* animal : AllAnimalsToShoot) {
    const bool match = animal->thisAnimal == AnimType;
    animal->gameObject().SetActive(match);
    if (match) shown = animal;
  }
  return shown;
}

void ProjectileController::SetProjectileLayerCollision(bool collide) {
  const int staticLayer = engine::PhysicsWorld::Of(runtime()).NameToLayer(StaticVoxelsLayerName);
  if (staticLayer < 0 || !RBD) return;
  // On this body alone: balls already in flight keep meeting the model.
  RBD->IgnoreLayerCollision(staticLayer, !collide);
}

void ProjectileController::LaunchProjectile(std::shared_ptr<const ProjSets> currentSettings,
                                            const Vector3& SpeedAndDirection, DestroyManager* myDestoryManager,
                                            CameraShake* myCameraShaker, const Vector3& _offset,
                                            engine::Transform* CameraTransform, const Vector3& StartPos,
                                            AnimalType AnimType) {
  CurrentAnimal = EnableAnimal(AnimType);
  CurrentSettings = std::move(currentSettings);

  if (CurrentAnimal && CurrentAnimal->LaunchSoundPlayer) {
    engine::AudioSource& player = *CurrentAnimal->LaunchSoundPlayer;
    player.clip = CurrentAnimal->ShootSound.ReturnRandomFromList(runtime().random());
    if (SoundEnabled(runtime())) player.Play();
  }

  // The plane through the launch point that holds both the vertical and
  // this pellet's own launch direction. It stays where it is in the world:
  // a swipe or a shake after the launch turns the view, not the shot.
  myCameraT = CameraTransform;
  A = StartPos + SpeedAndDirection + _offset;
  B = StartPos + Vector3(0.0f, 2.0f, 0.0f);
  C = StartPos;
  const Vector3 normal = glm::cross(B - A, C - A);
  // A shot fired straight up or down spans no plane; it then flies unheld.
  heldInPlane_ = glm::length(normal) >= 1e-6f;
  if (heldInPlane_) myPlane = engine::Plane(normal, A);

  // Grenades pass through standing voxels, every other kind collides with them.
  SetProjectileLayerCollision(!IsGranade(CurrentSettings->ProjType));

  transform().SetRotation(engine::LookRotation(SpeedAndDirection));
  MyCameraShaker = myCameraShaker;
  DestoryManager = myDestoryManager;
  RBD->SetKinematic(false);
  RBD->AddForce(SpeedAndDirection + _offset, engine::ForceMode::Impulse);
  lifetime_ = StartRoutine(KillInSeconds(2.0f));
}

void ProjectileController::LateUpdate() {
  if (hitted || !heldInPlane_) return;
  const Vector3 p = RBD->position();
  ClosestPoint = p - myPlane.normal * myPlane.GetDistanceToPoint(p);
  RBD->MovePosition(ClosestPoint);
  if (RenderObject) RenderObject->SetPosition(ClosestPoint);
}

void ProjectileController::OnCollisionEnter(const engine::Collision& collision) {
  if (hitted) return;
  hitted = true;
  if (CurrentAnimal && CurrentAnimal->LaunchSoundPlayer) CurrentAnimal->LaunchSoundPlayer->Stop();

  PlayFx(runtime(), &SoundManager::BallHittingWall, 1.0f);
  if (!IsShotGun(CurrentSettings->ProjType)) PlayFx(runtime(), &SoundManager::BreakingSound, 1.0f);

  if (IsGranade(CurrentSettings->ProjType)) {
    StartRoutine(ExplodeGranade(Colider, true));
    return;
  }

  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(runtime());
  if (!collision.gameObject || collision.gameObject->layer() != world.NameToLayer("Bonus")) {
    if (CurrentAnimal) PlayPool(runtime(), CurrentAnimal->HitSound, 0.2f);
  }

  const Vector3 p = collision.contactCount() > 0 ? collision.GetContact(0).point : transform().position();
  if (ParticleHitEffect) scene().Instantiate(ParticleHitEffect, p, engine::QuaternionIdentity());
  Explode(p, *Colider, CurrentSettings->radius);
  // Spent: it vanishes at once instead of hanging in the hole it made
  // until its lifetime runs out.
  if (lifetime_) StopRoutine(lifetime_);
  lifetime_ = StartRoutine(ShrinkAway(kSpentVanishSeconds));
}

void ProjectileController::OnTriggerSphereEnter(engine::Collider& other) {
  if (!CurrentSettings || !IsGranade(CurrentSettings->ProjType)) return;
  PlayFx(runtime(), &SoundManager::BallHittingWall, 1.0f);
  // Where the trigger touches: on a voxel that is about its centre, on the
  // lawn the spot under the grenade rather than the lawn's far-off middle.
  const Vector3 at = other.ClosestPoint(Trigger->transform().position());
  if (ParticleHitEffect) scene().Instantiate(ParticleHitEffect, at, engine::QuaternionIdentity());
  // The burst deactivates the trigger, so it happens once.
  Explode(at, *Trigger, Trigger->radius());
  Colider->transform().SetLocalScale(Vector3(0.2f));
  SetProjectileLayerCollision(true);
}

void ProjectileController::Explode(const Vector3& ContactPosition, engine::SphereCollider& myCollider,
                                   float ExploRadius) {
  const float scale = myCollider.transform().lossyScale().x;
  TestPos = ContactPosition;
  TestRadius = myCollider.radius() * scale;

  // The projectile's size scales the explosion.
  const float reach = scale * ExploRadius * BlastReach;
  if (DestoryManager && DestoryManager->onBlast) DestoryManager->onBlast(ContactPosition, reach);
  engine::PhysicsWorld::Of(runtime()).OverlapSphere(ContactPosition, reach, overlap_, VoxelLayerMask);
  blastCentre_ = ContactPosition;
  ProcessHitColliders(overlap_);
  AddForeceToVoxelsFakeOrPhysix(ContactPosition);

  myCollider.gameObject().SetActive(false);
  // Hosted on the shaker itself: the shake runs its full time even when
  // this projectile is removed in the same step.
  if (MyCameraShaker) MyCameraShaker->StartRoutine(MyCameraShaker->StartShaking(1.0f));
}

void ProjectileController::ProcessHitColliders(const std::vector<engine::Collider*>& hitColliders) {
  std::vector<VoxelCube*> voxels;
  voxels.reserve(hitColliders.size());
  for (engine::Collider* collider : hitColliders) {
    // The layer mask should find voxels only; anything else is left alone.
    if (auto* voxel = collider->GetComponent<VoxelCube>()) voxels.push_back(voxel);
  }
  // A standing voxel has two colliders, a box and a sphere, and the query
  // finds both: counted twice, the mix of motions a gun asks for would be
  // decided by query order. Each voxel once, in the order first found.
  seen_.clear();
  voxels.erase(std::remove_if(voxels.begin(), voxels.end(), [&](VoxelCube* v) { return !seen_.insert(v).second; }),
               voxels.end());
  // Those caught by an earlier blast of this projectile that had to wait
  // for their frame have their bodies by now: a second blast pushes them too.
  std::erase_if(waitingCaught_, [&](VoxelCube* v) {
    auto* body = v->GetComponent<engine::Rigidbody>();
    if (body) (v->isFakeRBD ? AllFakeRBDs : AllRBDs).emplace_back(body);
    return body != nullptr;
  });
  if (DestoryManager)
    DestoryManager->AssingPhysicsOfFaker(voxels, CurrentSettings->assignPSX, CurrentSettings->ifBothPhysxEveryX);
  for (VoxelCube* voxel : voxels) {
    if (auto* body = voxel->GetComponent<engine::Rigidbody>()) {
      (voxel->isFakeRBD ? AllFakeRBDs : AllRBDs).emplace_back(body);
      continue;
    }
    // Beyond this frame's share of a big blast the voxel is set falling in
    // a later frame: the destroy manager gives it this blast's push then.
    if (!voxel->isStatic || !DestoryManager) continue;
    DestoryManager->PushWhenFalling(voxel, blastCentre_, CurrentSettings->power, Vector3(0.0f));
    waitingCaught_.push_back(voxel);
  }
}

void ProjectileController::AddForeceToVoxelsFakeOrPhysix(const Vector3& Contact) {
  engine::Random& random = runtime().random();
  const float power = CurrentSettings->power;
  for (const auto& r : AllFakeRBDs)
    if (r) DestroyManager::PushFromBlast(random, *r, false, Contact, power, Vector3(0.0f));
  for (const auto& r : AllRBDs)
    if (r) DestroyManager::PushFromBlast(random, *r, true, Contact, power, Vector3(0.0f));
}

engine::Routine ProjectileController::ExplodeGranade(engine::SphereCollider* myCollider, bool HittedBonus) {
  float elapsed = 0.0f;
  while (elapsed <= 1.0f) {
    elapsed += time().deltaTime;
    co_await engine::NextFrame{};
  }
  if (CurrentAnimal && CurrentAnimal->LaunchSoundPlayer) CurrentAnimal->LaunchSoundPlayer->Stop();
  if (!HittedBonus && CurrentAnimal) PlayPool(runtime(), CurrentAnimal->HitSound, 0.2f);
  Explode(transform().position(), *myCollider, CurrentSettings->radius);
  scene().Destroy(gameObject());
  co_await engine::NextFrame{};
}

engine::Routine ProjectileController::KillInSeconds(float HowMuch) {
  co_await engine::Seconds{HowMuch};
  co_await ShrinkAway(2.0f);
}

engine::Routine ProjectileController::ShrinkAway(float seconds) {
  const Vector3 s0 = transform().localScale();
  float elapsed = 0.0f;
  while (elapsed <= seconds) {
    elapsed += time().deltaTime;
    transform().SetLocalScale(s0 * (1.0f - engine::Mathf::Clamp01(elapsed / seconds)));
    co_await engine::NextFrame{};
  }
  scene().Destroy(gameObject());
}

void ProjectileController::UpdateWreckingBallSize(float NewSize) {
  RBD->transform().SetLocalScale(Vector3(NewSize));
}

}  // namespace kestrabo
