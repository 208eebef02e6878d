/*
 * Aiming takes two taps: the cross sweeps sideways until the first and up and down until the
 * second, then a sphere is cast from the main camera through it. The result is kept in the Hitted
 * fields, which choose the mark to place. Move waits on the flag that the pointer click sets.
 */
#include "game/shooting/CrossMover.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/voxels/VoxelCube.h"

namespace kestrabo {

using engine::Vector3;

namespace {
constexpr float kCrossRayLength = 10.0f;

void Play(engine::Runtime& runtime, SoundFXTypes fx) {
  if (SoundManager* sound = SoundManager::instance(runtime).get()) sound->PlayAudio(fx);
}
}  // namespace

Vector3 CrossMover::CrossWorldPosition() const {
  // The transform is brought up to date with the interface layout before its position is read.
  AimTransform->SyncTransform();
  const Vector3 onInterface = AimTransform->transform().position();
  if (!mainCamera || !UICamera) return onInterface;
  // The cross keeps its place relative to the camera: 3 units ahead of the interface camera
  // becomes 3 units ahead of the main one.
  return mainCamera->TransformPoint(UICamera->InverseTransformPoint(onInterface));
}

void CrossMover::Initialize() {
  HittedVoxel.reset();
  HittedZRowDepth = 0.0f;
  Hitted = false;
  if (myCanvasGroup) {
    myCanvasGroup->blocksRaycasts = false;
    myCanvasGroup->alpha = 0.0f;
  }
  if (AimTransform) AimTransform->transform().SetLocalPosition(Vector3(0.0f));
}

void CrossMover::Update() {
  if (testRaycase) ThrowRaycas(0.0f);
}

void CrossMover::OnPointerClick(const engine::PointerEventData&) {
  Clicked = true;
}

engine::Routine CrossMover::Move(float Min, float Max, bool Horisontal) {
  engine::Transform& cross = AimTransform->transform();
  const int axis = Horisontal ? 0 : 1;
  // Continue from where the cross stands, so a tap fixes one coordinate
  // and the next sweep starts from the other's current value.
  float t = engine::Mathf::InverseLerp(Min, Max, cross.localPosition()[axis]);
  // Drops an earlier tap, so each sweep needs its own.
  Clicked = false;
  while (!Clicked) {
    Vector3 p = cross.localPosition();
    // The growing t is folded back and forth: 1.25 becomes 0.75, on the way back towards Min.
    p[axis] = engine::Mathf::SmoothStep(Min, Max, engine::Mathf::PingPong(t, 1.0f));
    t += time().deltaTime * speed;
    cross.SetLocalPosition(p);
    co_await engine::NextFrame{};
  }
}

engine::Routine CrossMover::Fade(float inTime, bool In) {
  // Switched at the start of the fade: taps count while the cross is still appearing and stop as
  // soon as it begins to vanish.
  myCanvasGroup->blocksRaycasts = In;
  float e = 0.0f;
  while (e < inTime) {
    myCanvasGroup->alpha = In ? e / inTime : 1.0f - e / inTime;
    e += time().deltaTime;
    co_await engine::NextFrame{};
  }
  // The loop stops short of the end value, so it is set exactly here.
  myCanvasGroup->alpha = In ? 1.0f : 0.0f;
}

void CrossMover::ThrowRaycas(float /*VoxelSize*/) {
  if (!mainCamera || !AimTransform) return;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(runtime());
  const Vector3 origin = mainCamera->position();
  const Vector3 cross = CrossWorldPosition();
  engine::RaycastHit hit;
  const bool hitSomething =
      world.SphereCast(origin, RaycastRadius, cross - origin, hit, kCrossRayLength, world.GetMask({"Static"}));
  if (hitSomething) {
    Play(runtime(), SoundFXTypes::TapToAim);
    HittedPosition = hit.point;
    Hitted = true;
    // A static object without a VoxelCube still counts as a hit, with no voxel recorded.
    HittedVoxel = hit.gameObject ? hit.gameObject->GetComponent<VoxelCube>() : nullptr;
  } else {
    Play(runtime(), SoundFXTypes::TapToAimMissed);
    HittedVoxel.reset();
    HittedZRowDepth = 0.0f;
    // A miss is marked twice as far from the camera as the cross, on the same line.
    HittedPosition = origin + (cross - origin) * 2.0f;
    Hitted = false;
  }
}

void CrossMover::InstantiateCrossOnRaycastPosition() {
  const engine::Template& shown = Hitted ? HitCrossPrefab : MissTextPrefab;
  if (shown) scene().Instantiate(shown, HittedPosition, engine::QuaternionIdentity());
}

engine::Routine CrossMover::CrossMovingAndLogic(float VoxelSize) {
  Hitted = false;
  // Started without waiting, so the cross already sweeps while it fades in; the closing fade is
  // awaited.
  StartRoutine(Fade(1.0f, true));
  const engine::Rect frame = myInsideRectT->rect();
  co_await Move(frame.xMin(), frame.xMax(), true);
  Play(runtime(), SoundFXTypes::TapToAim);
  co_await Move(frame.yMin(), frame.yMax(), false);
  ThrowRaycas(VoxelSize);
  InstantiateCrossOnRaycastPosition();
  co_await Fade(1.0f, false);
}

}  // namespace kestrabo
