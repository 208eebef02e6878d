#pragma once
#include "game/config/AudioConfig.h"

namespace engine {
class Scene;
}

namespace kestrabo {

class MusicManager;
class SoundManager;

// The sound and music managers of the runtime. They survive a reload of
// the scene, so a rebuilt scene gets the survivors, and the music plays on.
struct AudioRig {
  SoundManager* sound = nullptr;  // null without an audio system
  MusicManager* music = nullptr;  // null without an audio system, or when not asked for
};

// Call first in a scene construction: what is wired afterwards must point
// at the survivors. `music` false makes only the sound manager.
AudioRig BuildAudioRig(engine::Scene& scene, const AudioConfig& config, bool music = true);

}  // namespace kestrabo
