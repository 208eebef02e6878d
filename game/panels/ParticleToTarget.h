#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Particle.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace kestrabo {

// Flying coins: each frame every live particle of the system is pulled
// toward the target by the curve's fraction at its age, so a burst that
// springs out ends up in the coin display. When the system has played out,
// the effect removes its object.
class ParticleToTarget : public engine::Component {
 public:
  static constexpr int kMaxParticles = 1000;

  engine::Transform* Target = nullptr;       // none: the particles keep their own course
  engine::AnimationCurve AnimCurve;          // pull by age fraction, 0..1
  engine::ParticleSystem* system = nullptr;  // none: the one on this object
  int count = 0;                             // particles moved in the last frame
  bool started = false;                      // the system has been seen playing
  // One scratch buffer for every effect: each uses it only inside its own step.
  static inline std::array<engine::Particle, kMaxParticles> particles{};

  void Start() override;
  void Update() override;
};

}  // namespace kestrabo
