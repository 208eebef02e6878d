/*
 * Plays an animal's calls from a routine that waits, picks a random clip, plays it to its end and
 * goes round again. The stored handle tells a later start whether to leave the routine running or
 * make a new one.
 */
#include "game/shooting/Animal.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Waits.h"
#include "game/audio/SoundManager.h"

namespace kestrabo {

void Animal::Awake() {
  if (LaunchSoundPlayer) LaunchSoundPlayer->volume = MaxVolume;
}

const SoundFX& Animal::Pool(AnimalSound sound) const {
  switch (sound) {
    case AnimalSound::Hit:
      return HitSound;
    case AnimalSound::Shoot:
      return ShootSound;
    case AnimalSound::RepeatingIdle:
      break;
  }
  // The idle calls also serve any value not handled above.
  return IdleSound;
}

bool Animal::SoundEnabled() const {
  const SoundManager* sound = SoundManager::instance(runtime()).get();
  return sound && sound->EnableSound;
}

void Animal::PlaySoundRepateadly(AnimalSound sound) {
  // A stored routine that still runs simply goes on from where it is; one
  // that was stopped starts afresh with the sound it was made for.
  if (playSoundRoutine) {
    if (IsRoutineRunning(playSoundRoutine)) return;
    playSoundRoutine = StartRoutine(PlaySoundRepateadlyRoutine(Pool(storedSound_)));
    return;
  }
  storedSound_ = sound;
  playSoundRoutine = StartRoutine(PlaySoundRepateadlyRoutine(Pool(sound)));
}

void Animal::StopPlaySoundRepateadly() {
  // The handle is kept, so the next start takes the restart branch and its stored sound.
  if (playSoundRoutine) StopRoutine(playSoundRoutine);
}

// The pool is held by reference across waits, so it must outlive the routine; the callers here
// pass this component's own fields.
engine::Routine Animal::PlaySoundRepateadlyRoutine(const SoundFX& mySoundfx) {
  engine::Random& random = runtime().random();
  co_await engine::Seconds{random.Range(0.5f, 1.5f)};
  for (bool first = true;; first = false) {
    if (!first) {
      // With Repeat off, the routine ends after its first round.
      if (!Repeat) co_return;
      co_await engine::Seconds{random.Range(4.0f, 5.0f)};
    }
    std::shared_ptr<engine::AudioClip> clip = mySoundfx.ReturnRandomFromList(random);
    if (SoundEnabled() && clip && LaunchSoundPlayer) {
      LaunchSoundPlayer->clip = std::move(clip);
      LaunchSoundPlayer->Play();
      while (LaunchSoundPlayer->isPlaying()) co_await engine::NextFrame{};
    } else if (!first) {
      co_await engine::NextFrame{};
    }
  }
}

}  // namespace kestrabo
