/*
 * Plays a random sound from Fireworks at Start, if there is a SoundManager.
 */
#include "game/panels/PlayConfettiSoundOnAwake.h"

#include "engine/core/Runtime.h"
#include "game/audio/SoundManager.h"

namespace kestrabo {

void PlayConfettiSoundOnAwake::Start() {
  if (SoundManager* sm = SoundManager::instance(runtime()).get()) sm->PlayRandomSoundFX(sm->Fireworks, 1.0f);
}

}  // namespace kestrabo
