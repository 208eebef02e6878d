#pragma once
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Transform;
class Rigidbody;
}  // namespace engine

namespace kestrabo {

// Sways an object back and forth about the vertical axis along an authored
// curve: a transform on the frame clock, or a rigid body on the physics
// clock (turned as a kinematic rotation, so it pushes what it touches).
class AutoRotator : public engine::Component {
 public:
  engine::AnimationCurve myCurve;         // weight over one pass, 0..1
  engine::Transform* toRotate = nullptr;  // turned on the frame clock
  engine::Rigidbody* RBD = nullptr;       // turned on the physics clock
  bool RotateRBD = false;
  float RotateFrom = 0.0f;  // degrees
  float RotateTo = 0.0f;    // degrees
  float speed = 1.0f;       // curve passes per second
  bool AutoRotate = false;
  float elapsedTime = 0.0f;
  bool Started = false;  // restart the sway at the next tick

  void Update() override;
  void FixedUpdate() override;

  void ResetRotation() { Started = true; }

 private:
  void Tick(float dt);
};

}  // namespace kestrabo
