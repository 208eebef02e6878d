#pragma once

namespace engine {
class ParticleSystem;
}

namespace kestrabo {

// The puff of feathers of a bird that is hit or popped: the bird's own
// particle system, switched on and played once.
void PlayBirdBurst(engine::ParticleSystem* effects);

}  // namespace kestrabo
