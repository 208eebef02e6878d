/*
 * Stores a new box size and reports only real changes.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& s) {
  if (size_ == s) return;
  size_ = s;
  ShapeChanged();
}

}  // namespace engine
