#pragma once
#include <cstdint>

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
  // Lives in the game scene while the manager outlives it, hence a handle.
  engine::Ref<ProjectileController> ProjectileAnimalSound;
  engine::AudioSource* MusicSource = nullptr;  // secondary music, kept silent; owned by this object

  // The runtime's live manager; tests false when there is none.
  static engine::Ref<SoundManager>& instance(engine::Runtime& runtime);
  engine::RoutineHandle rumbling;  // the running rumbling loop, if any
  bool RumbleBool = false;         // keeps the rumbling loop going

  void Awake() override;
  void OnDestroy() override;

  // Plays the effect's pool at the default level; nothing for a value
  // outside the enumeration.
  void PlayAudio(SoundFXTypes FXTypes);
  // A volume of exactly 1 means the default level, 0.2; others play as given.
  void PlayRandomSoundFX(const SoundFX& SoundToPlay, float volume);
  // Rumbles for inTime seconds of game time. Overlapping calls share one loop.
  engine::Routine StartRumbling(float inTime);
  void EnableRumbling();
  // Waits Delay seconds of game time, then plays the effect.
  engine::Routine PlayRandomSoundFXDelayed(SoundFXTypes FXTypes, float Delay);
  // Fades MusicSource over inTime seconds of game time: in from 0 to ToValue
  // when boolValue, else out from ToValue to 0.
  engine::Routine fadeInMusic(bool boolValue, float inTime, float ToValue);

  // The pool PlayAudio plays for a value; null outside the enumeration.
  const SoundFX* PoolFor(SoundFXTypes FXTypes) const;
  SoundFX* PoolFor(SoundFXTypes FXTypes);

 private:
  engine::Routine RumbleLoop();
  bool RumbleRequested() const;

  // The frame of the last step of any StartRumbling. A request whose host
  // was destroyed (a scene reload mid-rumble) never lowers RumbleBool, so
  // the loop also ends once no request has been alive for a frame.
  int64_t lastRumbleRequestFrame_ = -1;
};

}  // namespace kestrabo
