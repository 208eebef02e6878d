#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace kestrabo {

// A throw-away player: plays one clip once and removes its object when the
// clip has played (real time, so it also ends while the game is paused).
class AudioSourceController : public engine::Component {
 public:
  engine::AudioSource* myAudioSource = nullptr;  // on the same object when not wired

  void Awake() override;
  void Play(std::shared_ptr<engine::AudioClip> sClip);

 private:
  engine::Routine PlayThenRemove(std::shared_ptr<engine::AudioClip> sClip);
};

}  // namespace kestrabo
