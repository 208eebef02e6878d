/*
 * Creates the HUD canvas object with its transform and canvas, has BuildHud fill it, and returns
 * both as plain pointers for the scene assembly.
 */
#include "game/scene/HudRig.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace kestrabo {

HudRig BuildHudRig(engine::Scene& scene, const HudOptions& options) {
  HudRig r;
  engine::SceneObject& canvasObject = scene.CreateObject("HUD");
  canvasObject.AddComponent<engine::RectTransform>();
  r.canvas = &canvasObject.AddComponent<engine::Canvas>();
  r.hud = BuildHud(scene, *r.canvas, options);
  return r;
}

}  // namespace kestrabo
