#pragma once
#include "engine/routine/Routine.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace kestrabo {

class MonoAnimate;
class RectTransformAniPlayer;
struct TweenConfig;

// The in and out animations of the modal panels.
namespace panel_animations {

// A scale player of `target` on `host`, configured from the scene data.
RectTransformAniPlayer& AddScalePlayer(engine::SceneObject& host, engine::RectTransform& target, const TweenConfig& t);
// Runs the player's animation (built on first use); nothing without a player.
engine::Routine Run(MonoAnimate* player);
// Puts the player's animation at its start.
void ResetToStart(MonoAnimate* player);

}  // namespace panel_animations
}  // namespace kestrabo
