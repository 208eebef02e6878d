/*
 * Sends birds across the camera's view and keeps the measurements this needs. Awake registers the
 * manager, measures the view and moves the spawn points onto its sides; LateUpdate then measures
 * again, and CheckLeftRigthCameraSide reads the corners left behind. StartSpawning picks a point
 * after each wait and hands it to SpawnBird, which builds the bird under the camera and gives it
 * its flight. DestroyAllBonuses works from CurrentBonuses, which spawning here does not fill.
 */
#include "game/birds/BonusManager.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/math/Plane.h"
#include "engine/render/Camera.h"
#include "engine/routine/Waits.h"
#include "game/birds/BirdCounts.h"
#include "game/birds/BonusController.h"

namespace kestrabo {

using engine::Vector3;

engine::Ref<BonusManager>& BonusManager::instance(engine::Runtime& runtime) {
  // The slot itself is returned by reference, so Awake and OnDestroy write through it; it can be
  // empty.
  return runtime.state().Get<engine::Ref<BonusManager>>();
}

// Each game scene has its own manager, wired to that scene's camera, level
// and record; the one of a scene that is gone never stays registered, so
// `instance` always names a manager whose wiring is alive.
void BonusManager::Awake() {
  engine::Ref<BonusManager>& registered = instance(runtime());
  if (registered && registered.get() != this) {
    scene().Destroy(gameObject());
    return;
  }
  registered = this;
  if (myCamera) {
    myCameraTransform = &myCamera->transform();
    transform().SetPositionAndRotation(myCameraTransform->position(), myCameraTransform->rotation());
  }
  RecalculateScreenCornersAtDepth();
  // Must follow the measuring: with all corners still zero, both edges of a side would coincide
  // and their cross product would give the plane no direction.
  PlaceSpawnPointsOnSides();
}

void BonusManager::OnDestroy() {
  engine::Ref<BonusManager>& registered = instance(runtime());
  // A surplus manager destroyed by Awake must not clear the slot of the one still registered.
  if (registered.get() == this) registered.reset();
}

void BonusManager::LateUpdate() {
  // After everything has moved the camera this frame (shake, swipe), so the
  // birds' inside test matches what is drawn.
  RecalculateScreenCornersAtDepth();
}

engine::Rect BonusManager::CalculateScreenCornersAtDepth(float depth) const {
  const float fov = myCamera ? myCamera->fieldOfView : 60.0f;
  const float aspect = myCamera ? myCamera->effectiveAspect() : 1.0f;
  // Half the vertical angle spans half the height: at 60 degrees and depth 1, h is 2 * tan(30
  // degrees), about 1.155, and an aspect of 0.5 makes w about 0.577.
  const float h = 2.0f * depth * std::tan(fov * 0.5f * 0.017453292f);
  const float w = h * aspect;
  return {-w * 0.5f, -h * 0.5f, w, h};
}

std::array<Vector3, 4> BonusManager::RecalculateScreenCornersAtDepth() {
  const engine::Rect r = CalculateScreenCornersAtDepth(distance);
  // Laid out along the camera's own axes: a camera turned round the model
  // still gets the rectangle in front of it.
  const std::array<Vector3, 4> local = {Vector3(r.xMin(), r.yMin(), distance), Vector3(r.xMax(), r.yMin(), distance),
                                        Vector3(r.xMax(), r.yMax(), distance), Vector3(r.xMin(), r.yMax(), distance)};
  std::array<Vector3, 4> world = local;
  if (myCameraTransform)
    for (size_t i = 0; i < 4; ++i) world[i] = myCameraTransform->TransformPoint(local[i]);
  Corner1 = world[0];
  Corner2 = world[1];
  Corner3 = world[2];
  Corner4 = world[3];
  return world;
}

bool BonusManager::CheckLeftRigthCameraSide(const Vector3& p) const {
  const Vector3 c = myCameraTransform ? myCameraTransform->position() : Vector3(0.0f);
  const Vector3 up(0.0f, 1.0f, 0.0f);
  // Both planes stand upright, so height plays no part. With the camera at the origin facing z and
  // side edges at x = -1 and 1, depth 1, right is (-1, 0, 1) and left (-1, 0, -1): (0, 0, 5) gives
  // 5 and -5, inside; (6, 0, 5) gives -1 for right, outside.
  const Vector3 right = glm::cross(up, c - (Corner2 + Corner3) * 0.5f);
  const Vector3 left = glm::cross(up, c - (Corner1 + Corner4) * 0.5f);
  return glm::dot(right, p - c) > 0.0f && glm::dot(left, p - c) < 0.0f;
}

void BonusManager::PlaceSpawnPointsOnSides() {
  const Vector3 c = myCameraTransform ? myCameraTransform->position() : Vector3(0.0f);
  const engine::Plane left(glm::cross(Corner1 - c, Corner4 - c), c);
  const engine::Plane right(glm::cross(Corner2 - c, Corner3 - c), c);
  for (engine::Transform* point : SpawnPoints) {
    if (!point) continue;
    const Vector3 p = point->position();
    // Taking off the signed distance along the normal lands on the plane whichever way the normal
    // faces; the nearer landing place wins and a tie goes right.
    const Vector3 onLeft = p - left.normal * left.GetDistanceToPoint(p);
    const Vector3 onRight = p - right.normal * right.GetDistanceToPoint(p);
    point->SetPosition(glm::distance(p, onLeft) < glm::distance(p, onRight) ? onLeft : onRight);
  }
}

int BonusManager::CalculateMoneyPrices() {
  if (MoneyPrices.empty()) return 0;
  return MoneyPrices[static_cast<size_t>(runtime().random().Range(0, static_cast<int>(MoneyPrices.size())))];
}

BirdType BonusManager::ChooseRandomBirdType() {
  // The upper bound is not drawn, so 0 to 4 covers Hen to Parrot; a new kind needs a larger bound.
  return static_cast<BirdType>(runtime().random().Range(0, 5));
}

BonusController* BonusManager::SpawnBird(engine::Transform& spawnPoint) {
  if (!myCameraTransform || !BonusCtrl) return nullptr;
  engine::Transform& cam = *myCameraTransform;
  const Vector3 position = spawnPoint.position();
  engine::SceneObject& bird = scene().Instantiate(BonusCtrl, position, cam.rotation(), &cam);
  auto* controller = bird.GetComponent<BonusController>();
  if (!controller) return nullptr;
  // Only the sign matters: above zero is the right half, and a bird dead centre counts as coming
  // from the left.
  const float side = glm::dot(glm::normalize(bird.transform().position() - cam.position()), cam.Right());
  const bool fromRight = side > 0.0f;
  bird.transform().SetEulerAngles(cam.eulerAngles() + Vector3(0.0f, fromRight ? 180.0f : 0.0f, 0.0f));
  const float offset = runtime().random().Range(-0.5f, 0.5f);
  // A bird from the right flies leftwards; one from the left flies
  // rightwards, four times slower.
  const Vector3 flight(fromRight ? -1.0f : 0.25f, 0.5f, 1.0f);
  const BirdType kind = ChooseRandomBirdType();
  controller->Intitialize(position, offset, &cam, flight, fromRight ? 180.0f : 0.0f, saveloamMgr, kind, myLevelMGR);
  return controller;
}

engine::Routine BonusManager::StartSpawning(float maxWaittime) {
  co_await engine::NextFrame{};
  for (;;) {
    co_await engine::Seconds{runtime().random().Range(1.0f, maxWaittime)};
    // Comes after the wait, so an empty list is looked at once per delay instead of looping
    // without suspending.
    if (SpawnPoints.empty()) continue;
    engine::Transform* point =
        SpawnPoints[static_cast<size_t>(runtime().random().Range(0, static_cast<int>(SpawnPoints.size())))];
    if (point) SpawnBird(*point);
    co_await engine::NextFrame{};
  }
}

std::vector<float> BonusManager::PopDelays(const std::vector<float>& draws) {
  std::vector<float> delays;
  float previous = 0.0f;
  for (const float r : draws) {
    // Draws of 0.1, 0.2 and 0.15 give delays of 0.1, 0.3 and 0.35.
    delays.push_back(previous + r);
    previous = r;
  }
  return delays;
}

void BonusManager::DestroyAllBonuses() {
  std::vector<engine::Ref<BonusController>> live;
  // A separate list, because the loop below erases from CurrentBonuses while it walks.
  for (const engine::Ref<BonusController>& bird : CurrentBonuses)
    if (bird) live.push_back(bird);
  std::vector<float> draws;
  for (size_t i = 0; i < live.size(); ++i) draws.push_back(runtime().random().Range(0.1f, 0.25f));
  const std::vector<float> delays = PopDelays(draws);
  for (size_t i = 0; i < live.size(); ++i) {
    live[i]->Explode(true, delays[i], false);
    std::erase(CurrentBonuses, live[i]);
  }
}

}  // namespace kestrabo
