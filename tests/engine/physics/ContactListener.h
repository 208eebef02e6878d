/*
 * Lets a test hear the enter callbacks of the object it is added to. Each callback stores its
 * entry before it runs the hook, so a hook already finds the new entry in the list.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace engine::testing {

// Records the contact callbacks it receives; optional hooks act on them.
class ContactListener : public Component {
 public:
  std::vector<Collision> collisions;
  // Bare pointers, not owned: valid only as long as the colliders live.
  std::vector<Collider*> triggers;
  std::function<void(const Collision&)> onCollision;
  std::function<void(Collider&)> onTrigger;

  void OnCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    if (onCollision) onCollision(c);
  }
  void OnTriggerEnter(Collider& other) override {
    triggers.push_back(&other);
    if (onTrigger) onTrigger(other);
  }
};

}  // namespace engine::testing
