#include "game/shooting/AutoRotator.h"

#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace kestrabo {

void AutoRotator::Update() {
  if (!RotateRBD) Tick(time().deltaTime);
}

void AutoRotator::FixedUpdate() {
  if (RotateRBD) Tick(time().fixedDeltaTime);
}

void AutoRotator::Tick(float dt) {
  if (!AutoRotate) return;
  if (Started) {
    Started = false;
    elapsedTime = 0.0f;
  }
  elapsedTime += dt * speed;
  // Folded to 0 -> 1 -> 0 every two seconds of curve time; not clamped, so
  // a curve that overshoots swings past the range.
  const float w = myCurve.Evaluate(engine::Mathf::PingPong(elapsedTime, 1.0f));
  const float angle = RotateFrom + (RotateTo - RotateFrom) * w;
  if (RotateRBD) {
    if (!RBD) return;
    engine::Vector3 e = engine::EulerFromQuaternion(RBD->rotation());
    RBD->MoveRotation(engine::QuaternionFromEuler({e.x, angle, e.z}));
  } else if (toRotate) {
    engine::Vector3 e = toRotate->localEulerAngles();
    toRotate->SetLocalEulerAngles({e.x, angle, e.z});
  }
}

}  // namespace kestrabo
