/*
 * Plays a keyframed clip on a scene object through the tween routines. The object and the routines
 * it builds share one progress record, so ResetToStart() also changes what the next run sees.
 */
#include "game/tween/AnimateGameObject.h"

#include "game/tween/AnimationCoroutine.h"

namespace kestrabo {

// Our clips sample straight onto any scene object, so no playback mode has
// to be switched here.
AnimateGameObject::AnimateGameObject(engine::SceneObject& myGo, float inTime,
                                     std::shared_ptr<const engine::AnimationClip> _myClip)
    : InTime(inTime),
      PlaybackProgress(std::make_shared<AnimClipPlaybackProgress>()),
      myClip(std::move(_myClip)),
      myGameObject(&myGo) {
  // Without a clip the length is 0, so each later sample time is 0 too.
  PlaybackProgress->ClipLength = myClip ? myClip->length() : 0.0f;
}

AnimateGameObject& AnimateGameObject::Looping(LoopType _loopType, int numberOfLoops) {
  loopType = _loopType;
  loopCount = numberOfLoops;
  return *this;
}

engine::Routine AnimateGameObject::Run() {
  return AnimationCoroutine::PlayAnimationClip(loopType, loopCount, myClip, myGameObject, InTime, PlaybackProgress);
}

void AnimateGameObject::ResetToStart() {
  // Each loop type folds 0 to 0, so this is clip time 0. The record is set back even when the clip
  // or the object is gone.
  const float s = AnimationCoroutine::ProcessLooping(loopType, 0.0f) * PlaybackProgress->ClipLength;
  PlaybackProgress->animTimeNormalized = s;
  if (myClip && myGameObject) myClip->SampleAnimation(*myGameObject, s);
}

}  // namespace kestrabo
