/*
 * Turns a bird's particle object on, then plays it; without one, nothing happens.
 */
#include "game/birds/BirdBurst.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace kestrabo {

void PlayBirdBurst(engine::ParticleSystem* effects) {
  if (!effects) return;
  effects->gameObject().SetActive(true);
  effects->Play();
}

}  // namespace kestrabo
