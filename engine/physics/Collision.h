#pragma once
#include <cassert>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// What Component::OnCollisionEnter receives: the collider that was touched
// and the contact points of the pair, delivered after the physics step.
struct Collision {
  Collider* collider = nullptr;       // the other collider
  SceneObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;     // the other collider's body, if any
  // Velocity of the receiving body minus the other's, both taken just before
  // the step that brought them together.
  Vector3 relativeVelocity{0.0f};
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const {
    assert(i >= 0 && i < contactCount());
    return contacts[static_cast<size_t>(i)];
  }
};

}  // namespace engine
