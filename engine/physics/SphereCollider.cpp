/*
 * Stores a sphere's radius and calls ShapeChanged only on real changes.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float r) {
  if (radius_ == r) return;
  radius_ = r;
  ShapeChanged();
}

}  // namespace engine
