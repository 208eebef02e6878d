#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/audio/SoundFX.h"
#include "game/common/AnimalType.h"
#include "game/common/BirdType.h"

namespace engine {
class AudioSource;
}

namespace kestrabo {

// One animal model carried by a projectile (a skin) or by a bonus bird,
// with the animal's own sounds: idle calls, a launch call and a hit call.
class Animal : public engine::Component {
 public:
  enum class AnimalSound { RepeatingIdle = 0, Shoot = 1, Hit = 2 };

  AnimalType thisAnimal = AnimalType::Cow;           // for skins
  BirdType thisBird = BirdType::Hen;                 // for birds
  engine::AudioSource* LaunchSoundPlayer = nullptr;  // on the model itself
  float MaxVolume = 0.2f;                            // the player's volume, set on creation
  engine::RoutineHandle playSoundRoutine;            // the repeating-sound routine, if any
  SoundFX IdleSound;
  SoundFX ShootSound;
  SoundFX HitSound;
  bool Repeat = true;  // the idle call repeats

  void Awake() override;

  // Starts the repeating calls; a routine already going keeps going.
  void PlaySoundRepateadly(AnimalSound sound);
  void StopPlaySoundRepateadly();
  engine::Routine PlaySoundRepateadlyRoutine(const SoundFX& mySoundfx);

 private:
  const SoundFX& Pool(AnimalSound sound) const;
  bool SoundEnabled() const;
  AnimalSound storedSound_ = AnimalSound::RepeatingIdle;
};

}  // namespace kestrabo
