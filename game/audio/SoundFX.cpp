/*
 * Picks a random clip from a pool by index, drawing from the caller's generator.
 */
#include "game/audio/SoundFX.h"

#include "engine/audio/AudioClip.h"
#include "engine/random/Random.h"

namespace kestrabo {

std::shared_ptr<engine::AudioClip> SoundFX::ReturnRandomFromList(engine::Random& random) const {
  if (myAudios.empty()) return nullptr;
  return myAudios[static_cast<size_t>(random.Range(0, static_cast<int>(myAudios.size())))];
}

}  // namespace kestrabo
