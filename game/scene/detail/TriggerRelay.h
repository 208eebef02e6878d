#pragma once
#include "engine/core/Component.h"
#include "game/shooting/ProjectileController.h"

namespace kestrabo::detail {

// Sits on the projectile's trigger sphere. The body's own object hears the
// trigger pairs of all its colliders; this one hears only the sphere's, so
// the grenade bursts on its trigger alone.
class TriggerRelay : public engine::Component {
 public:
  ProjectileController* owner = nullptr;

  void OnTriggerEnter(engine::Collider& other) override {
    if (owner) owner->OnTriggerSphereEnter(other);
  }
};

}  // namespace kestrabo::detail
