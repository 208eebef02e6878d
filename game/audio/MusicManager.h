#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/random/Random.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace kestrabo {

// The one owner of the background music; it survives scene loads. Two
// players take turns: a new track starts on the silent one and fades in
// while the other fades out. Every fade step obeys the sound manager's
// music switch.
class MusicManager : public engine::Component {
 public:
  using ClipList = std::vector<std::shared_ptr<engine::AudioClip>>;

  ClipList LevelMusic;       // normal levels
  ClipList BonusLevelMusic;  // time-trial, bird-season and limited-shots levels
  // Owned by this manager's object, so they live exactly as long.
  engine::AudioSource* MusicSourceA = nullptr;
  engine::AudioSource* MusicSourceB = nullptr;
  float MaxMusicVolume = 0.1f;  // a track that has faded in

  // The runtime's live manager; tests false when there is none.
  static engine::Ref<MusicManager>& instance(engine::Runtime& runtime);
  float FadeInOutTime = 1.0f;  // seconds of every fade
  // Seeded with 0, so the tracks picked after a launch are the same every time.
  engine::Random rng{0};

  void Awake() override;
  void OnDestroy() override;
  // Tracks that come after the start (the browser fetches the music once
  // the first level stands) join the lists, and a request that found its
  // list empty is played then.
  void Update() override;

  // A random track of LevelMusic; a fresh start silences both players and
  // lets the new track in after 1 s of game time.
  void PlayRandomLevelMusic(bool FreshStart);
  // A random track of BonusLevelMusic; a fresh start silences both players
  // and fades the new track in at once.
  void PlayRandomBonusMusic(bool FreshStart);
  // An immediate cut to silence. The player that was sounding restarts at
  // volume 0 and so still counts as playing.
  void FadeOutAllMusic();
  // The settings' music switch: both players keep playing, silent or at
  // MaxMusicVolume.
  void StopMusic();
  void PlayMusic();

  // A uniformly drawn element of the list (the same one may come twice in a
  // row); null for an empty list, which draws nothing.
  std::shared_ptr<engine::AudioClip> ReturnRandomFromList(const ClipList& myAudios);
  // One player's fade over inTime seconds of real time, after Waitime
  // seconds of game time. Fading in restarts the player from 0 up to
  // ToValue; fading out goes from ToValue down to 0 and stops it.
  engine::Routine fadeInMusic(engine::AudioSource* MusicSource, bool boolValue, float inTime, float ToValue,
                              float Waitime);

 private:
  void PlayRandomMusic(const ClipList& list, bool FreshStart, float freshWait);
  // Starts a fade on a player; an earlier fade still running on the same
  // player is dropped, so its end (a stop, a final volume) can never undo
  // the newer one.
  void StartFade(engine::AudioSource* MusicSource, bool fadeIn, float ToValue, float Waitime);

  engine::RoutineHandle fadeA_;
  engine::RoutineHandle fadeB_;
  // The runtime bank's version the lists were taken from.
  int bankVersion_ = 0;
  // The list a request found empty, waiting for its tracks; null for none.
  const ClipList* awaited_ = nullptr;
};

}  // namespace kestrabo
