#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `radius` around `center`; the radius is scaled by the largest
// component of the object's world scale.
class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Kind::Sphere) {}

  float radius() const { return radius_; }
  void SetRadius(float r);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
