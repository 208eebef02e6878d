#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (local units, scaled by the object's world scale) around `center`.
class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Kind::Box) {}

  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& s);

 private:
  Vector3 size_{1.0f};
};

}  // namespace engine
