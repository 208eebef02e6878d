#pragma once
#include "engine/math/MathTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// One result of a ray or sphere cast. The pointers are valid until the end
// of the frame (destruction is deferred); keep a Ref to hold on longer.
struct RaycastHit {
  Vector3 point{0.0f};    // where the ray (or the swept sphere) touches the collider
  Vector3 normal{0.0f};   // surface normal at `point`, facing the caster
  float distance = 0.0f;  // along the direction, from the origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;     // the body the collider belongs to, if any
  SceneObject* gameObject = nullptr;  // the collider's object
};

}  // namespace engine
