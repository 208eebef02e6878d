/*
 * StartShaking holds a flag up while Update, driven by that flag, captures, jitters and finally
 * restores the camera position.
 */
#include "game/destruction/CameraShake.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Waits.h"

namespace kestrabo {

void CameraShake::Awake() {
  if (!camTransform) camTransform = &transform();
}

void CameraShake::Update() {
  if (!camTransform) return;
  if (StartShake && StartShakeTriggered) {
    // The first shaking frame only captures the rest position.
    StartShakeTriggered = false;
    originalPos = camTransform->localPosition();
  } else if (StartShake && !StartShakeTriggered) {
    // Each offset starts from the captured position, so offsets don't add up to drift.
    camTransform->SetLocalPosition(originalPos + runtime().random().insideUnitSphere() * shakeAmount);
  } else if (!StartShake && !StartShakeTriggered) {
    StartShakeTriggered = true;
    camTransform->SetLocalPosition(originalPos);
  }
}

engine::Routine CameraShake::StartShaking(float inTime) {
  float e = 0.0f;
  // With 0.5 s frames, inTime 1 gives three passes: e = 0, 0.5, 1.
  while (e <= inTime) {
    // Raised again every pass, because an overlapping shake that ends first lowers it.
    StartShake = true;
    e += time().deltaTime;
    co_await engine::NextFrame{};
  }
  StartShake = false;
  co_await engine::NextFrame{};
}

}  // namespace kestrabo
