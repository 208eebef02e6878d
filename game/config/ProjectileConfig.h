#pragma once

namespace kestrabo {

// The projectile template: one copy flies per shot.
struct ProjectileConfig {
  float radius = 0.15f;        // the solid sphere, world units, > 0
  float triggerRadius = 0.3f;  // the grenade's trigger sphere (its first burst), world units, > 0
  float mass = 1.0f;           // kg, > 0; at 1 the launch impulse is exactly the planned velocity
  float drag = 0.0f;           // >= 0; above 0 shots fall short of the aim point
  float skinSize = 0.4f;       // longest side of the animal the projectile wears, world units, > 0

  friend bool operator==(const ProjectileConfig&, const ProjectileConfig&) = default;
};

}  // namespace kestrabo
