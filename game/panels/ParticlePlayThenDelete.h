#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class ParticleSystem;
}

namespace kestrabo {

// A one-off particle burst that removes its object after `Lifetime`
// seconds of game time.
class ParticlePlayThenDelete : public engine::Component {
 public:
  float Lifetime = 1.0f;
  engine::ParticleSystem* Particles = nullptr;

  void Start() override;

 private:
  engine::Routine PlayThenDelete();
};

}  // namespace kestrabo
