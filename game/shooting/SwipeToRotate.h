#pragma once
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace kestrabo {

// Turns the model about the vertical axis in steps as the player swipes
// sideways. Drags are measured in pixels of a reference-density screen, so
// the same finger movement turns the model as far on every screen.
class SwipeToRotate : public engine::Component {
 public:
  int DefaultDPi = 96;  // reference screen density
  engine::Transform* toRotate = nullptr;
  float LastDelta = 0.0f;          // last drag step at release, reference pixels
  bool StartIdleRotation = false;  // stops driving the rotation (after a release)
  int RotateEvery = 15;            // step, degrees
  float lastRotation = 0.0f;       // current snapped angle, degrees
  float RotateNumber = 0.0f;       // accumulated drag, reference pixels
  float tmp = 0.0f;                // lastRotation at the last release

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnBeginDrag(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
  void OnEndDrag(const engine::PointerEventData& e) override;
  void Update() override;

  // Back to the front view. The accumulated drag is kept, so the next drag
  // snaps back to the angle it gives.
  void ResetRotation();
  // Screen pixels to reference pixels.
  float CalculateDeltaMovement(float origDeltamovement) const;

 private:
  float ScreenDpi() const;
};

}  // namespace kestrabo
