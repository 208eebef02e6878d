/*
 * Gives a scene its sound manager and, on request, a music manager with the configured volume and
 * fade time; a runtime without audio gets neither.
 */
#include "game/scene/AudioRig.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioSceneBuilder.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"

namespace kestrabo {

AudioRig BuildAudioRig(engine::Scene& scene, const AudioConfig& config, bool music) {
  AudioRig r;
  engine::Runtime& rt = scene.runtime();
  if (!rt.hasAudio()) return r;
  r.sound = &BuildSoundManager(scene, rt.audio());
  if (music) {
    r.music = &BuildMusicManager(scene, rt.audio());
    // Written on every call, so a surviving music manager also takes the values of the config
    // passed now.
    r.music->MaxMusicVolume = config.MaxMusicVolume;
    r.music->FadeInOutTime = config.FadeInOutTime;
  }
  return r;
}

}  // namespace kestrabo
