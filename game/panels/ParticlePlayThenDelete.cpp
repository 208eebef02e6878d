/*
 * Plays the particles, adds up game time in a routine and then destroys the object.
 */
#include "game/panels/ParticlePlayThenDelete.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Waits.h"

namespace kestrabo {

void ParticlePlayThenDelete::Start() {
  StartRoutine(PlayThenDelete());
}

engine::Routine ParticlePlayThenDelete::PlayThenDelete() {
  if (Particles) Particles->Play();
  // Time is added before the wait, so even a Lifetime of 0 lasts one frame.
  for (float t = 0.0f; t <= Lifetime;) {
    t += runtime().time().deltaTime;
    co_await engine::NextFrame{};
  }
  scene().Destroy(gameObject());
}

}  // namespace kestrabo
