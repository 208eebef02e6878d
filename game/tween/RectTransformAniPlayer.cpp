#include "game/tween/RectTransformAniPlayer.h"

#include "engine/core/SceneObject.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

void RectTransformAniPlayer::Init() {
  if (UseAnimationClip) {
    AnimGO = tween::AnimateWithAnimCLip(gameObject(), InTime, AnimClip);
    AnimGO->Looping(myLoopType, LoopCount);
    Anim = AnimGO;
    return;
  }
  // Without a rectangle there is nothing to animate.
  if (!animatedRect) return;
  AnimateMethod = tween::AnimateRect(*animatedRect, Animate, InTime, ToValue);
  if (!AnimateMethod) return;
  AnimateMethod->Looping(myLoopType, LoopCount).Ease(ease, EaseWith);
  if (OverrideFrom) AnimateMethod->From(FromValue);
  if (EasingByAnimCurve) AnimateMethod->Ease(animCurve);
  Anim = AnimateMethod;
}

void RectTransformAniPlayer::Awake() {
  Init();
}

void RectTransformAniPlayer::OnEnable() {
  // The object was built when the player woke, so its start is the
  // rectangle's value then, unless OverrideFrom is set.
  if (UseAnimationClip || !Anim) return;
  if (ResetOnEnable) Anim->ResetToStart();
  if (AutoPlayOnEnable) StartRoutine(Anim->Run());
}

void RectTransformAniPlayer::Update() {
  if (!test) return;
  test = false;
  if (Anim) StartRoutine(Anim->Run());
}

}  // namespace kestrabo
