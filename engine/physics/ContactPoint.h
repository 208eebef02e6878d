#pragma once
#include "engine/math/MathTypes.h"

namespace engine {

class Collider;

// One point of contact, as seen from the receiving collider.
struct ContactPoint {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};     // points from the other collider towards this one
  float separation = 0.0f;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

}  // namespace engine
