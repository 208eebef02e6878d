#pragma once
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace engine {

// One live particle, as read and written through ParticleSystem's
// GetParticles / SetParticles. Positions are in the system's simulation
// space (world space by default).
struct Particle {
  Vector3 position{0.0f};
  Vector3 velocity{0.0f};
  float remainingLifetime = 0.0f;  // seconds left; the particle dies at 0
  float startLifetime = 1.0f;      // seconds it was born with
  float startSize = 0.1f;          // world units
  Color startColor = Color::White();
  float rotation = 0.0f;         // degrees, about the view axis (or the spin axis of mesh particles)
  float angularVelocity = 0.0f;  // degrees per second
  uint32_t randomSeed = 0;

  // 0 when born, 1 when it dies.
  float ageFraction() const { return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

}  // namespace engine
