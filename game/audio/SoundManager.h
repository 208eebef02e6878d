#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/audio/SoundFX.h"
#include "game/common/SoundFXTypes.h"

namespace engine {
class AudioSource;
}

namespace kestrabo {

class ProjectileController;

// The one sound-effect owner of the game; it survives scene loads. Effects
// are pools of clips played once each on a throw-away player; the rumble is
// a loop of short rumbling sounds heard while cut-off parts fall.
class SoundManager : public engine::Component {
 public:
  bool EnableSound = true;
  bool EnableMusic = true;
  engine::Template AudioSourcePrefab;  // carries an AudioSourceController
  SoundFX TapToAim;
  SoundFX TapToAimMissed;
  SoundFX BallFalling;
  SoundFX BallHittingWall;
  SoundFX BreakingSound;
  SoundFX RumblingSound;
  SoundFX ItemBuying;
  SoundFX Fireworks;
  SoundFX IconClicking;
  SoundFX MovingPanelSOund;
  SoundFX WinningSound;
  SoundFX LoosingSound;
  SoundFX BuyingAmmo;
  SoundFX NoAmmo;
  SoundFX GetMoney;
  SoundFX GetStar;
  ProjectileController* ProjectileAnimalSound = nullptr;
  engine::AudioSource* MusicSource = nullptr;  // secondary music, kept silent

  // The live manager; tests false when there is none.
  static engine::Ref<SoundManager> instance;
  engine::RoutineHandle rumbling;  // the running rumbling loop, if any
  bool RumbleBool = false;         // keeps the rumbling loop going

  void Awake() override;
  void OnDestroy() override;

  // Plays the effect's pool at the default level.
  void PlayAudio(SoundFXTypes FXTypes);
  // A volume of exactly 1 means the default level, 0.2; others play as given.
  void PlayRandomSoundFX(const SoundFX& SoundToPlay, float volume);
  // Rumbles for inTime seconds of game time. Overlapping calls share one loop.
  engine::Routine StartRumbling(float inTime);
  void EnableRumbling();

  // The pool PlayAudio plays for a value; null outside the enumeration.
  const SoundFX* PoolFor(SoundFXTypes FXTypes) const;

 private:
  engine::Routine RumbleLoop();
};

}  // namespace kestrabo
