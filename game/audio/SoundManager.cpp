/*
 * Plays an effect by mapping its value to a clip pool, drawing a random clip and handing it to a
 * newly instantiated player object that removes itself afterwards. Rumbling takes two routines
 * joined by RumbleBool and a frame stamp: StartRumbling refreshes both each frame for its
 * duration, and one shared loop plays rumbling clips while they stay fresh. The runtime keeps a
 * handle to the first manager to wake, which survives scene loads; a later one destroys its own
 * object.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "game/audio/AudioSourceController.h"

namespace kestrabo {

// The manager survives scene loads, so the runtime keeps the handle.
engine::Ref<SoundManager>& SoundManager::instance(engine::Runtime& runtime) {
  return runtime.state().Get<engine::Ref<SoundManager>>();
}

void SoundManager::Awake() {
  engine::Ref<SoundManager>& instance = SoundManager::instance(runtime());
  if (instance && instance.get() != this) {
    scene().Destroy(gameObject());
  } else {
    instance = this;
    gameObject().surviveSceneLoad = true;
  }
  // The flag makes no sound by itself; a loop has to be started through EnableRumbling.
  RumbleBool = true;
  if (MusicSource) MusicSource->volume = 0.0f;
}

void SoundManager::OnDestroy() {
  engine::Ref<SoundManager>& instance = SoundManager::instance(runtime());
  // Only the registered manager clears the handle, so a duplicate's removal leaves the survivor
  // reachable.
  if (instance.get() == this) instance.reset();
}

SoundFX* SoundManager::PoolFor(SoundFXTypes FXTypes) {
  // Reuses the const overload so that the switch exists once; the cast back is valid because this
  // object is non-const here.
  return const_cast<SoundFX*>(static_cast<const SoundManager&>(*this).PoolFor(FXTypes));
}

const SoundFX* SoundManager::PoolFor(SoundFXTypes FXTypes) const {
  switch (FXTypes) {
    case SoundFXTypes::TapToAim:
      return &TapToAim;
    case SoundFXTypes::TapToAimMissed:
      return &TapToAimMissed;
    case SoundFXTypes::BallFalling:
      return &BallFalling;
    case SoundFXTypes::BallHittingWall:
      return &BallHittingWall;
    case SoundFXTypes::BreakingSound:
      return &BreakingSound;
    case SoundFXTypes::ItemBuying:
      return &ItemBuying;
    case SoundFXTypes::Fireworks:
      return &Fireworks;
    case SoundFXTypes::IconClicking:
      return &IconClicking;
    case SoundFXTypes::MovingPanelSOund:
      return &MovingPanelSOund;
    case SoundFXTypes::WinningSound:
      return &WinningSound;
    case SoundFXTypes::LoosingSound:
      return &LoosingSound;
    case SoundFXTypes::RumblingSound:
      return &RumblingSound;
    case SoundFXTypes::BuyIngAmmo:
      return &BuyingAmmo;
    case SoundFXTypes::NoAmmo:
      return &NoAmmo;
    case SoundFXTypes::GetMoney:
      return &GetMoney;
    case SoundFXTypes::GetStar:
      return &GetStar;
  }
  return nullptr;
}

void SoundManager::PlayAudio(SoundFXTypes FXTypes) {
  if (const SoundFX* pool = PoolFor(FXTypes)) PlayRandomSoundFX(*pool, 1.0f);
}

void SoundManager::PlayRandomSoundFX(const SoundFX& SoundToPlay, float volume) {
  if (!EnableSound) return;
  // Drawn before anything is instantiated, so an empty pool creates no player object.
  std::shared_ptr<engine::AudioClip> clip = SoundToPlay.ReturnRandomFromList(runtime().random());
  if (!clip) return;
  engine::SceneObject& player = scene().Instantiate(AudioSourcePrefab);
  auto* controller = player.GetComponent<AudioSourceController>();
  if (!controller || !controller->myAudioSource) {
    // A player template without a player: nothing can sound, and nothing
    // would ever remove the object.
    scene().Destroy(player);
    return;
  }
  // The comparison is exact: the 1.0f passed by PlayAudio and the rumble loop becomes 0.2, while
  // 0.5 stays 0.5.
  controller->myAudioSource->volume = volume == 1.0f ? 0.2f : volume;
  controller->Play(std::move(clip));
}

engine::Routine SoundManager::StartRumbling(float inTime) {
  // Raised before the loop starts: a loop started while the flag is still
  // down from the last rumble would end at once and this one stay silent.
  RumbleBool = true;
  lastRumbleRequestFrame_ = time().frameCount;
  EnableRumbling();
  float elapsed = 0.0f;
  while (inTime >= elapsed) {
    RumbleBool = true;
    lastRumbleRequestFrame_ = time().frameCount;
    // Time that stands still adds nothing here, so a paused request stays alive and keeps its
    // frame stamp fresh.
    elapsed += time().deltaTime;
    co_await engine::NextFrame{};
  }
  RumbleBool = false;
}

// A request last stamped in frame 100 still counts in frames 100 and 101 and has lapsed by 102.
bool SoundManager::RumbleRequested() const {
  // A live request steps every frame, before or after the loop.
  return RumbleBool && time().frameCount - lastRumbleRequestFrame_ <= 1;
}

void SoundManager::EnableRumbling() {
  if (IsRoutineRunning(rumbling)) return;
  rumbling = StartRoutine(RumbleLoop());
}

engine::Routine SoundManager::RumbleLoop() {
  while (RumbleRequested()) {
    // The request is checked before this wait, so one more clip can sound about 0.1 s after the
    // request has ended.
    co_await engine::Seconds{0.1};
    PlayRandomSoundFX(RumblingSound, 1.0f);
    co_await engine::NextFrame{};
  }
  rumbling = {};
}

engine::Routine SoundManager::PlayRandomSoundFXDelayed(SoundFXTypes FXTypes, float Delay) {
  co_await engine::Seconds{Delay};
  PlayAudio(FXTypes);
  co_await engine::NextFrame{};
}

engine::Routine SoundManager::fadeInMusic(bool boolValue, float inTime, float ToValue) {
  float elapsed = 0.0f;
  while (elapsed <= inTime) {
    elapsed += time().deltaTime;
    // With ToValue 0.2 and inTime 2, half a second gives t = 0.25, so the volume is 0.05 fading in
    // or 0.15 fading out.
    const float t = inTime > 0.0f ? std::clamp(elapsed / inTime, 0.0f, 1.0f) : 1.0f;
    if (MusicSource) MusicSource->volume = boolValue ? ToValue * t : ToValue * (1.0f - t);
    co_await engine::NextFrame{};
  }
  if (MusicSource) MusicSource->volume = boolValue ? ToValue : 0.0f;
}

}  // namespace kestrabo
