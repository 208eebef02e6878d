/*
 * Builds a clip or vector animation from the component's fields, stores it in Anim and starts that
 * as a routine. Initialize replaces Anim whenever it runs, so changed fields take effect only
 * after another call.
 */
#include "game/tween/AnimationPlayer.h"

#include "engine/core/SceneObject.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

void AnimationPlayer::Initialize() {
  if (UseAnimationClip) {
    auto clip = tween::AnimateWithAnimCLip(Target().gameObject(), InTime, AnimClip);
    clip->Looping(myLoopType, LoopCount);
    Anim = clip;
    return;
  }
  // A WhatAnim other than Scale means local position, here and in ResetToStart.
  AnimateMethod = WhatAnim == WhatToAnimate::Scale ? tween::AnimateLocalScale(Target(), InTime, ToValue)
                                                   : tween::AnimateLocalPosition(Target(), InTime, ToValue);
  AnimateMethod->Looping(myLoopType, LoopCount).Ease(ease, EaseWith);
  if (OverrideFrom) AnimateMethod->From(FromValue);
  if (EasingByAnimCurve) AnimateMethod->Ease(animCurve);
  Anim = AnimateMethod;
}

void AnimationPlayer::ResetToStart() {
  if (WhatAnim == WhatToAnimate::Scale)
    Target().SetLocalScale(FromValue);
  else
    Target().SetLocalPosition(FromValue);
  if (AnimateMethod) AnimateMethod->From(FromValue);
}

void AnimationPlayer::Awake() {
  Initialize();
}

void AnimationPlayer::OnEnable() {
  if (ResetOnEnable) {
    // The new object reads the value just written as its start.
    if (!UseAnimationClip) ResetToStart();
    // In clip mode this gives a fresh animation, and FromValue is never written.
    Initialize();
  }
  if (AutoPlayOnEnable && Anim) StartRoutine(Anim->Run());
}

void AnimationPlayer::Update() {
  if (!test) return;
  // Cleared before starting, so setting the flag once starts one run, not one per frame.
  test = false;
  if (Anim) StartRoutine(Anim->Run());
}

}  // namespace kestrabo
