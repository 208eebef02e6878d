/*
 * Turns sideways drags into a stepped angle about the vertical axis. OnDrag adds each movement,
 * scaled by screen density, to a running total and rounds that to a step; Update writes the result
 * to the transform. A release sets StartIdleRotation, which halts those writes until the next
 * press or drag start clears it.
 */
#include "game/shooting/SwipeToRotate.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "engine/ui/PointerEventData.h"

namespace kestrabo {

void SwipeToRotate::OnPointerDown(const engine::PointerEventData&) {
  StartIdleRotation = false;
}

void SwipeToRotate::OnBeginDrag(const engine::PointerEventData&) {
  StartIdleRotation = false;
}

void SwipeToRotate::OnDrag(const engine::PointerEventData& e) {
  // Rounding the total, not each movement, lets small drags add up: with steps of 15, a total of
  // 20 gives 15 and 25 gives 30.
  RotateNumber += CalculateDeltaMovement(e.delta.x);
  // Halves go to the even step, so 2.5 steps snap to 2.
  if (RotateEvery != 0)
    lastRotation =
        static_cast<float>(RotateEvery) * engine::Mathf::Round(RotateNumber / static_cast<float>(RotateEvery));
  else
    lastRotation = RotateNumber;
}

void SwipeToRotate::OnEndDrag(const engine::PointerEventData& e) {
  tmp = lastRotation;
  LastDelta = CalculateDeltaMovement(e.delta.x);
  StartIdleRotation = true;
}

void SwipeToRotate::Update() {
  if (StartIdleRotation || !toRotate) return;
  toRotate->SetLocalRotation(engine::QuaternionFromEuler({0.0f, lastRotation, 0.0f}));
}

void SwipeToRotate::ResetRotation() {
  lastRotation = 0.0f;
  if (toRotate) toRotate->SetLocalRotation(engine::QuaternionIdentity());
}

// On a 192 dpi screen with the default 96, a drag of 10 pixels counts as 5.
float SwipeToRotate::CalculateDeltaMovement(float origDeltamovement) const {
  return static_cast<float>(DefaultDPi) / ScreenDpi() * origDeltamovement;
}

float SwipeToRotate::ScreenDpi() const {
  // A run without a screen (headless tools) measures on the reference density.
  const engine::Runtime& rt = runtime();
  return rt.hasScreen() ? rt.screen().dpi() : static_cast<float>(DefaultDPi);
}

}  // namespace kestrabo
