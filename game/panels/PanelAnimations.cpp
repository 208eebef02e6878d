/*
 * Makes scale players from tween settings and drives the animations of players for the panels. Run
 * and ResetToStart both build a missing animation first, so either may be called before the other.
 */
#include "game/panels/PanelAnimations.h"

#include "engine/core/SceneObject.h"
#include "game/config/TweenConfig.h"
#include "game/tween/MonoAnimate.h"
#include "game/tween/RectTransformAniPlayer.h"

namespace kestrabo::panel_animations {

RectTransformAniPlayer& AddScalePlayer(engine::SceneObject& host, engine::RectTransform& target, const TweenConfig& t) {
  auto& p = host.AddComponent<RectTransformAniPlayer>();
  p.animatedRect = &target;
  p.Animate = RectAnimType::AnimateLocalScale;
  p.ease = t.ease;
  p.EaseWith = t.EaseWith;
  p.OverrideFrom = true;
  p.FromValue = t.FromValue;
  p.ToValue = t.ToValue;
  p.InTime = t.InTime;
  return p;
}

// Waits for the animation to end, so a routine that awaits this one continues after it.
engine::Routine Run(MonoAnimate* player) {
  if (!player) co_return;
  if (!player->Anim) player->BuildAnim();
  if (player->Anim) co_await player->Anim->Run();
}

void ResetToStart(MonoAnimate* player) {
  if (!player) return;
  if (!player->Anim) player->BuildAnim();
  if (player->Anim) player->Anim->ResetToStart();
}

}  // namespace kestrabo::panel_animations
