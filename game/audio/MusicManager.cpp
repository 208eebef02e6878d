/*
 * Crossfades background music between two audio sources. A request picks a clip for B while A
 * plays, otherwise for A, and starts one fade routine per source, one rising and one falling; each
 * routine checks the sound manager's switch at every step. The runtime state holds the handle to
 * the live manager, which Awake claims and OnDestroy releases. A request made against an empty
 * list is remembered, and Update serves it once a new bank version has filled that list.
 */
#include "game/audio/MusicManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"
#include "game/audio/AudioSceneBuilder.h"
#include "game/audio/SoundManager.h"

namespace kestrabo {

namespace {

// The music switch lives on the sound manager; without one, music is on.
bool MusicEnabled(engine::Runtime& runtime) {
  const SoundManager* sound = SoundManager::instance(runtime).get();
  return !sound || sound->EnableMusic;
}

}  // namespace

// The manager survives scene loads, so the runtime keeps the handle.
engine::Ref<MusicManager>& MusicManager::instance(engine::Runtime& runtime) {
  return runtime.state().Get<engine::Ref<MusicManager>>();
}

void MusicManager::Awake() {
  engine::Ref<MusicManager>& instance = MusicManager::instance(runtime());
  // A duplicate leaves before taking the handle or the bank version, so the survivor stays
  // registered.
  if (instance && instance.get() != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  gameObject().surviveSceneLoad = true;
  if (runtime().hasAudio()) bankVersion_ = runtime().audio().bankVersion();
}

void MusicManager::Update() {
  if (!runtime().hasAudio() || runtime().audio().bankVersion() == bankVersion_) return;
  bankVersion_ = runtime().audio().bankVersion();
  FillMusicLists(*this, runtime().audio().bank());
  // awaited_ points at one of this object's own lists, so it sees tracks just filled in;
  // PlayRandomMusic clears it once there is one to play.
  if (awaited_ && !awaited_->empty()) PlayRandomMusic(*awaited_, true, 0.0f);
}

void MusicManager::OnDestroy() {
  engine::Ref<MusicManager>& instance = MusicManager::instance(runtime());
  // A duplicate being destroyed must not clear the handle, which still points at the survivor.
  if (instance.get() == this) instance.reset();
}

void MusicManager::PlayRandomLevelMusic(bool FreshStart) {
  PlayRandomMusic(LevelMusic, FreshStart, 1.0f);
}

void MusicManager::PlayRandomBonusMusic(bool FreshStart) {
  PlayRandomMusic(BonusLevelMusic, FreshStart, 0.0f);
}

void MusicManager::PlayRandomMusic(const ClipList& list, bool FreshStart, float freshWait) {
  float waitTime = 0.0f;
  if (FreshStart) {
    if (MusicSourceA) MusicSourceA->Stop();
    if (MusicSourceB) MusicSourceB->Stop();
    waitTime = freshWait;
  }
  awaited_ = list.empty() ? &list : nullptr;
  if (list.empty() || !MusicSourceA || !MusicSourceB) return;
  // Read once, before either fade starts, because a fade restarts or stops its source. After a
  // fresh start both are stopped, so A takes the new track.
  const bool aPlaying = MusicSourceA->isPlaying();
  engine::AudioSource* target = aPlaying ? MusicSourceB : MusicSourceA;
  target->clip = ReturnRandomFromList(list);
  StartFade(MusicSourceA, !aPlaying, MaxMusicVolume, waitTime);
  StartFade(MusicSourceB, aPlaying, MaxMusicVolume, waitTime);
}

void MusicManager::FadeOutAllMusic() {
  awaited_ = nullptr;
  // With a target of 0 both directions are silent from their first step: 0 * t and 0 * (1 - t) are
  // both 0.
  for (engine::AudioSource* source : {MusicSourceA, MusicSourceB})
    if (source) StartFade(source, source->isPlaying(), 0.0f, 0.0f);
}

void MusicManager::StopMusic() {
  if (MusicSourceA) MusicSourceA->volume = 0.0f;
  if (MusicSourceB) MusicSourceB->volume = 0.0f;
}

void MusicManager::PlayMusic() {
  if (MusicSourceA) MusicSourceA->volume = MaxMusicVolume;
  if (MusicSourceB) MusicSourceB->volume = MaxMusicVolume;
}

std::shared_ptr<engine::AudioClip> MusicManager::ReturnRandomFromList(const ClipList& myAudios) {
  if (myAudios.empty()) return nullptr;
  return myAudios[static_cast<size_t>(rng.Range(0, static_cast<int>(myAudios.size())))];
}

void MusicManager::StartFade(engine::AudioSource* MusicSource, bool fadeIn, float ToValue, float Waitime) {
  engine::RoutineHandle& running = MusicSource == MusicSourceA ? fadeA_ : fadeB_;
  StopRoutine(running);
  running = StartRoutine(fadeInMusic(MusicSource, fadeIn, FadeInOutTime, ToValue, Waitime));
}

engine::Routine MusicManager::fadeInMusic(engine::AudioSource* MusicSource, bool boolValue, float inTime, float ToValue,
                                          float Waitime) {
  // No wait at all for 0, so an unwaited track starts on the call's frame.
  if (Waitime > 0.0f) co_await engine::Seconds{Waitime};
  if (!MusicSource) co_return;
  float elapsed = 0.0f;
  if (boolValue) {
    MusicSource->Stop();
    MusicSource->volume = 0.0f;
    MusicSource->Play();
  }
  // With inTime 1, ToValue 0.1 and frames of 0.25 s, a fade-in sets 0.025, 0.05, 0.075, 0.1 and
  // then 0.1 again: elapsed equal to inTime still enters, and the clamp holds that extra step at
  // the target.
  while (elapsed <= inTime) {
    elapsed += time().unscaledDeltaTime;
    if (MusicEnabled(runtime())) {
      // An inTime of 0 counts as complete, which avoids dividing by zero.
      const float t = inTime > 0.0f ? std::clamp(elapsed / inTime, 0.0f, 1.0f) : 1.0f;
      MusicSource->volume = boolValue ? ToValue * t : ToValue * (1.0f - t);
    } else {
      StopMusic();
    }
    co_await engine::NextFrame{};
  }
  if (!MusicEnabled(runtime())) {
    StopMusic();
  } else if (boolValue) {
    MusicSource->volume = ToValue;
  } else {
    MusicSource->volume = 0.0f;
    MusicSource->Stop();
  }
}

}  // namespace kestrabo
