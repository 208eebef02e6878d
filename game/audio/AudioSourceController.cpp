/*
 * Plays one clip on the object's audio source and then destroys the whole object, so an instance
 * is good for a single Play call.
 */
#include "game/audio/AudioSourceController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Waits.h"

namespace kestrabo {

void AudioSourceController::Awake() {
  if (!myAudioSource) myAudioSource = GetComponent<engine::AudioSource>();
}

void AudioSourceController::Play(std::shared_ptr<engine::AudioClip> sClip) {
  StartRoutine(PlayThenRemove(std::move(sClip)));
}

engine::Routine AudioSourceController::PlayThenRemove(std::shared_ptr<engine::AudioClip> sClip) {
  // The length has to be read before the move below empties sClip; a null clip counts as 0
  // seconds.
  const double length = sClip ? sClip->lengthSeconds() : 0.0;
  if (myAudioSource) {
    myAudioSource->clip = std::move(sClip);
    myAudioSource->Play();
  }
  // Out of the way of anything that looks at positions.
  transform().SetPosition({9999.0f, 9999.0f, 9999.0f});
  co_await engine::RealSeconds{length};
  scene().Destroy(gameObject());
}

}  // namespace kestrabo
