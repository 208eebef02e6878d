#include "game/destruction/DestroyManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Waits.h"
#include "game/audio/SoundManager.h"
#include "game/destruction/CameraShake.h"
#include "game/destruction/FloodFill3d.h"
#include "game/destruction/SetText.h"
#include "game/economy/SaveLoadManager.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

using engine::Vector3;

void DestroyManager::KnockOff(VoxelCube& v, engine::Transform* parent, int layer) {
  v.isStatic = false;
  engine::SceneObject& obj = v.gameObject();
  if (gathering_)
    (parent == FakeDynamicsParent ? toFakeParent_ : toDynamicParent_).push_back(&obj.transform());
  else
    obj.transform().SetParent(parent, true);
  obj.SetLayer(layer);
  // The occlusion of the standing model must stop hiding it and its neighbours.
  if (v.meshRenderer) v.meshRenderer->SetVoxelStanding(false);
}

void DestroyManager::MoveGathered() {
  gathering_ = false;
  // Together: one at a time, each would search the model parent's long child list.
  engine::Transform::SetParentAll(toFakeParent_, FakeDynamicsParent, true);
  engine::Transform::SetParentAll(toDynamicParent_, DynamicParent, true);
  toFakeParent_.clear();
  toDynamicParent_.clear();
}

void DestroyManager::AssignAndTurnOnFakeGravity(VoxelCube* v) {
  if (!v || DynamicsGO.contains(v) || !FakeDynamicsGO.insert(v)) return;
  ActiveVoxels += 1;
  v->isFakeRBD = true;
  if (v->mySphereCollider) v->mySphereCollider->SetEnabled(false);
  if (v->myBoxCollider) v->myBoxCollider->SetEnabled(false);
  KnockOff(*v, FakeDynamicsParent, FakeDynamicsLayer);

  engine::Random& random = runtime().random();
  auto& body = v->gameObject().AddComponent<engine::Rigidbody>();
  body.SetAngularDrag(0.2f);
  body.SetDrag(0.2f);
  const Vector3 torque(static_cast<float>(random.Range(-200, 200)), static_cast<float>(random.Range(-200, 200)),
                       static_cast<float>(random.Range(-200, 200)));
  body.AddTorque(torque, engine::ForceMode::Impulse);
  body.SetVelocity(random.onUnitSphere() * 0.1f);
  body.SetKinematic(false);
}

void DestroyManager::AssignAndSimulateWithPhysx(VoxelCube* v) {
  if (!v || FakeDynamicsGO.contains(v) || DynamicsGO.contains(v)) return;
  if (livePhysicsVoxels_ >= maxLivePhysicsVoxels) {
    AssignAndTurnOnFakeGravity(v);
    return;
  }
  DynamicsGO.insert(v);
  ActiveVoxels += 1;
  livePhysicsVoxels_ += 1;
  v->isFakeRBD = false;
  // The box alone: a second collider would make every body a compound. It
  // is off when the voxel waited for its frame of a big blast.
  if (v->mySphereCollider) v->mySphereCollider->SetEnabled(false);
  if (v->myBoxCollider) v->myBoxCollider->SetEnabled(true);
  KnockOff(*v, DynamicParent, PhysxDynamicsLayer);

  auto& body = v->gameObject().AddComponent<engine::Rigidbody>();
  // It shrinks a little every frame; remaking its box as often would keep it awake.
  body.SetShapeScaleStep(0.1f);
  // It lives a few seconds: once it lies still, it rests.
  body.SetSleepDelay(0.5f);
  body.SetAngularDrag(2.0f);
  body.SetDrag(0.2f);
  body.SetKinematic(false);
  body.SetVelocity(runtime().random().onUnitSphere() * RandomForceSpeed);
  DynamicsRBD.emplace_back(&body);
}

void DestroyManager::AssingPhysicsOfFaker(const std::vector<VoxelCube*>& voxelList, AsingPhysics asignPSX,
                                          int EveryXisPhysics) {
  int c = 0;
  for (VoxelCube* v : voxelList) {
    bool physics = false;
    switch (asignPSX) {
      case AsingPhysics::OnlyFake:
        physics = false;
        break;
      case AsingPhysics::OnlyPhysX:
        physics = true;
        break;
      case AsingPhysics::Both:
        // The counter is taken modulo 2 whatever EveryXisPhysics is: 1 gives
        // every second voxel physics, 0 or any other value none.
        if (EveryXisPhysics != 0) {
          physics = c % 2 == EveryXisPhysics;
          c += 1;
        }
        break;
      default:
        continue;  // not a mode: the voxel is left alone
    }
    waiting_.push_back({v, physics});
  }
  AssignWaiting();
  // Those left for the next frames are caught already: they stop blocking
  // at once, so nothing set falling now bounces off them.
  for (const Waiting& w : waiting_) {
    VoxelCube* v = w.voxel;
    if (!v || !v->isStatic) continue;
    if (v->mySphereCollider) v->mySphereCollider->SetEnabled(false);
    if (v->myBoxCollider) v->myBoxCollider->SetEnabled(false);
  }
}

void DestroyManager::AssignWaiting() {
  const int64_t frame = time().frameCount;
  if (shareFrame_ != frame) {
    shareFrame_ = frame;
    shareLeft_ = kVoxelsPerFrame;
    physicsShareLeft_ = kPhysicsVoxelsPerFrame;
  }
  gathering_ = true;
  // Those that wait for another frame keep their order at the front.
  size_t kept = 0;
  size_t i = 0;
  for (; i < waiting_.size() && shareLeft_ > 0; ++i) {
    const Waiting w = waiting_[i];
    // Past the live budget it takes fake motion, which need not wait.
    const bool body = w.physics && livePhysicsVoxels_ < maxLivePhysicsVoxels;
    if (body && physicsShareLeft_ == 0) {
      waiting_[kept++] = w;
      continue;
    }
    --shareLeft_;
    if (body) --physicsShareLeft_;
    if (w.physics)
      AssignAndSimulateWithPhysx(w.voxel);
    else
      AssignAndTurnOnFakeGravity(w.voxel);
  }
  MoveGathered();
  waiting_.erase(std::copy(waiting_.begin() + static_cast<std::ptrdiff_t>(i), waiting_.end(),
                           waiting_.begin() + static_cast<std::ptrdiff_t>(kept)),
                 waiting_.end());
  if (!owedPushes_.empty()) PayOwedPushes();
}

void DestroyManager::PushFromBlast(engine::Random& random, engine::Rigidbody& body, bool physics, const Vector3& origin,
                                   float power, const Vector3& atOrigin) {
  const Vector3 away = body.position() - origin;
  const float length = glm::length(away);
  const Vector3 d = length > 1e-6f ? away / length : atOrigin;
  const Vector3 impulse = d * power * random.Range(0.5f, 1.0f) * (physics ? 1.5f : 1.0f);
  body.AddForceAtPosition(impulse, body.transform().position() + random.insideUnitSphere() * 0.02f,
                          engine::ForceMode::Impulse);
}

void DestroyManager::PushWhenFalling(VoxelCube* v, const Vector3& origin, float power, const Vector3& atOrigin) {
  if (!v) return;
  if (auto* body = v->GetComponent<engine::Rigidbody>()) {
    PushFromBlast(runtime().random(), *body, !v->isFakeRBD, origin, power, atOrigin);
    return;
  }
  // Nothing waits, so nothing will give this voxel a body: no push is owed.
  if (waiting_.empty()) return;
  owedPushes_.push_back({v, origin, atOrigin, power});
}

void DestroyManager::PayOwedPushes() {
  // In the order they were owed, so that a run replays the same draws.
  size_t kept = 0;
  for (const OwedPush& p : owedPushes_) {
    if (auto* body = p.voxel->GetComponent<engine::Rigidbody>())
      PushFromBlast(runtime().random(), *body, !p.voxel->isFakeRBD, p.origin, p.power, p.atOrigin);
    else
      owedPushes_[kept++] = p;
  }
  owedPushes_.resize(kept);
  // Once every waiting voxel had its turn, those still without a body were
  // left standing: they are owed nothing.
  if (waiting_.empty()) owedPushes_.clear();
}

void DestroyManager::CalculateHowManyWantsToSimulate(int HowManyPieces) {
  EveryXSimulated = std::max(HowManyPieces / std::max(maxPhysicsSimulatedVoxels, 1), 1);
}

void DestroyManager::ProcessTrigger(engine::Collider& other) {
  VoxelCube* v = other.gameObject().GetComponent<VoxelCube>();
  if (!v || !v->isStatic) return;
  if (ActiveVoxels % std::max(EveryXSimulated, 1) != 0)
    AssignAndTurnOnFakeGravity(v);
  else
    AssignAndSimulateWithPhysx(v);
}

void DestroyManager::ResetTrigger() {
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(runtime());
  FakeDynamicsLayer = world.NameToLayer("FakeDynamic");
  PhysxDynamicsLayer = world.NameToLayer("Dynamic");
  ActiveVoxels = 0;
  livePhysicsVoxels_ = 0;
  waiting_.clear();
  owedPushes_.clear();
  DynamicsRBD.clear();
  FakeDynamicsGO.clear();
  DynamicsGO.clear();
}

void DestroyManager::TurnOnSim(bool value) {
  engine::PhysicsWorld::Of(runtime()).SetGravity({0.0f, RBDGravity, 0.0f});
  SimTurnedOn = value;
}

void DestroyManager::TurnOnSim() {
  TurnOnSim(!SimTurnedOn);
}

bool DestroyManager::AreRBDsSleeping() const {
  for (const auto& body : DynamicsRBD)
    if (body && !body->IsSleeping()) return false;
  return true;
}

void DestroyManager::FixedUpdate() {
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(runtime());
  if (SimTurnedOn)
    world.Simulate(time().fixedDeltaTime * SimalationSlowDown);
  else
    // The model is built a layer a frame with stepping off: its colliders
    // join the world as they come, not all at once at the first step.
    world.SyncTransforms();
}

template <typename ShrinkOne>
int DestroyManager::ShrinkAll(const detail::VoxelSet& set, Shrinking& list, ShrinkOne&& shrink) {
  if (list.generation != set.generation() || list.taken > set.size()) {
    list.voxels.clear();
    list.taken = 0;
    list.generation = set.generation();
  }
  const std::vector<VoxelCube*>& all = set.inOrder();
  list.voxels.insert(list.voxels.end(), all.begin() + static_cast<std::ptrdiff_t>(list.taken), all.end());
  list.taken = all.size();
  int live = 0;
  size_t kept = 0;
  for (VoxelCube* v : list.voxels) {
    if (shrink(*v)) ++live;
    // Shrunk to nothing and hidden, a voxel would draw no rate and change
    // nothing on every later visit: it leaves the walk.
    if (v->transform().localScale().y > 0.0f || v->gameObject().activeSelf()) list.voxels[kept++] = v;
  }
  list.voxels.resize(kept);
  return live;
}

void DestroyManager::Update() {
  if (!waiting_.empty()) AssignWaiting();
  // A fresh generator every frame: the k-th voxel still shrinking draws the same rate each frame.
  engine::Random rates(0);
  const float dt = time().deltaTime;
  auto shrink = [&](VoxelCube& v) {
    engine::Transform& t = v.transform();
    const Vector3 s = t.localScale();
    if (s.y > 0.0f) {
      const float k = static_cast<float>(rates.Range(75, 101));
      // Stops at zero: a negative scale would turn the cube inside out for a frame.
      const Vector3 next = glm::max(s - Vector3(k / 100.0f * 0.025f * dt), Vector3(0.0f));
      t.SetLocalScale(next);
      return next.y > 0.0f && v.gameObject().activeSelf();
    }
    if (v.gameObject().activeSelf()) v.gameObject().SetActive(false);
    return false;
  };
  ShrinkAll(FakeDynamicsGO, fakeShrinking_, shrink);
  // Counted afresh each frame, so voxels taken away by other means (a kill
  // zone, a reset) give their place back too.
  livePhysicsVoxels_ = ShrinkAll(DynamicsGO, physicsShrinking_, shrink);
}

void DestroyManager::PayBonus(engine::Scene& scene, const engine::Template& text, engine::Camera* camera,
                              SaveLoadManager* saveLoad, const Vector3& at, int coins) {
  if (text) {
    engine::Transform* parent = camera ? &camera->transform() : nullptr;
    const engine::Quaternion turn = camera ? camera->transform().rotation() : engine::QuaternionIdentity();
    engine::SceneObject& label = scene.Instantiate(text, at, turn, parent);
    if (auto* setText = label.GetComponent<SetText>()) setText->ShowText(fmt::format("+{}", coins));
  }
  if (saveLoad) saveLoad->IncreaseMoneyAndSave(coins, true, CoinSource::Bonus);
}

engine::Routine DestroyManager::CheckForDisconectedVoxels(Vector3 HittedVoxelPos) {
  CheckForDisconecions = true;
  const VoxelAction assignPhysics = [this](VoxelCube* v) { AssignAndSimulateWithPhysx(v); };
  const VoxelAction assignFakePhysics = [this](VoxelCube* v) { AssignAndTurnOnFakeGravity(v); };
  while (CheckForDisconecions) {
    RoutineFinished = false;
    co_await engine::Seconds{0.25};
    co_await FloodFill3d::GetDisconnected(CameraShaker, this, HittedVoxelPos, ObjConstructor, assignPhysics,
                                          assignFakePhysics);
    co_await engine::NextFrame{};
    co_await MakeAllStaticVoxelsFallDown(HittedVoxelPos, assignPhysics, assignFakePhysics);
    co_await engine::NextFrame{};
    RoutineFinished = true;
    co_await engine::NextFrame{};
  }
}

engine::Routine DestroyManager::MakeAllStaticVoxelsFallDown(Vector3 /*HitVoxelPosition*/, VoxelAction /*AssignPhysics*/,
                                                            VoxelAction AssignFakePhysics) {
  const int n = ObjConstructor ? ObjConstructor->CurrentModelVoxelsCount : 0;
  const int standing = n - static_cast<int>(FakeDynamicsGO.size()) - static_cast<int>(DynamicsGO.size());
  // The ratio in single precision against the double 0.1: exactly a tenth
  // (0.1f is a hair above 0.1) does not collapse. No model gives no ratio.
  const bool littleLeft = n > 0 && static_cast<double>(static_cast<float>(standing) / static_cast<float>(n)) <= 0.1;
  if (!littleLeft && !FallDownAllStaticVoxels) {
    co_await engine::NextFrame{};
    co_return;
  }
  // Its own copy: the next search replaces the shared list while this one
  // is still letting voxels fall.
  const std::vector<VoxelCube*> collapse = FloodFill3d::Shared(scene()).allGroundedVoxels;
  co_await engine::NextFrame{};

  const int count = static_cast<int>(collapse.size());
  const int everyX = std::max(count / 7, 1);
  if (count > 0) {
    if (CameraShaker) StartRoutine(CameraShaker->StartShaking(2.0f));
    if (SoundManager* sound = SoundManager::instance(runtime()).get()) StartRoutine(sound->StartRumbling(2.0f));
  }
  const bool bonus = count >= minDisconecVoxBonus && !FallDownAllStaticVoxels;
  Vector3 sum(0.0f);
  int counter = 0;
  for (int i = 0; i < count; ++i) {
    VoxelCube* v = collapse[static_cast<size_t>(i)];
    if (bonus) sum += v->WorldPosition;
    if (AssignFakePhysics) AssignFakePhysics(v);
    if (counter % everyX == 0) {
      co_await engine::NextFrame{};
      co_await engine::NextFrame{};
    }
    counter += 1;
  }
  if (bonus) PayBonus(scene(), TextObject, myCamera, saveLoadMgr, sum / static_cast<float>(count), count);
  co_await engine::NextFrame{};
}

}  // namespace kestrabo
