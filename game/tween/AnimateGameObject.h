#pragma once
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/tween/AnimClipPlaybackProgress.h"
#include "game/tween/Animate.h"

namespace kestrabo {

// Plays a keyframed clip on a scene object with the tween time base and
// loop rules. Its progress record is shared with every routine it builds.
class AnimateGameObject : public Animate {
 public:
  AnimateGameObject(engine::SceneObject& myGo, float inTime, std::shared_ptr<const engine::AnimationClip> _myClip);

  float InTime = 0.0f;
  std::shared_ptr<AnimClipPlaybackProgress> PlaybackProgress;
  std::shared_ptr<const engine::AnimationClip> myClip;
  engine::Ref<engine::SceneObject> myGameObject;

  AnimateGameObject& Looping(LoopType _loopType, int numberOfLoops);

  engine::Routine Run() override;
  // Samples the clip at its start and sets the progress back to 0, which
  // lets a finished single pass play again.
  void ResetToStart() override;
};

}  // namespace kestrabo
