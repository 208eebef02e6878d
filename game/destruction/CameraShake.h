#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"

namespace engine {
class Transform;
}

namespace kestrabo {

// Jitters the camera around its rest position while shaking is wanted.
// Explosions and falling parts start StartShaking on their own component,
// so the routine's host decides how long it may live; overlapping shakes
// share the one StartShake flag.
class CameraShake : public engine::Component {
 public:
  bool StartShake = false;
  // The camera is at rest; its rest position is captured when shaking starts.
  bool StartShakeTriggered = true;
  // Shaken in its parent's frame; this object's own transform when not wired.
  engine::Transform* camTransform = nullptr;
  float shakeAmount = 0.7f;  // largest offset
  engine::Vector3 originalPos{0.0f};

  void Awake() override;
  void Update() override;

  // Shakes for inTime seconds of game time, then lets the camera rest for a frame.
  engine::Routine StartShaking(float inTime);
};

}  // namespace kestrabo
