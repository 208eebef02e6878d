/*
 * Puts the safe-area fitter and the win celebration on one scene object and gives each the
 * pointers it works with.
 */
#include "game/scene/EffectsRig.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/flow/LevelManager.h"
#include "game/panels/EffectTemplates.h"
#include "game/panels/LevelWinCelebration.h"
#include "game/panels/PhoneNotchFixer.h"
#include "game/panels/ScreensBuilder.h"

namespace kestrabo {

EffectsRig EffectsRig::Build(engine::Scene& scene, const EffectsRigOptions& o) {
  EffectsRig rig;
  engine::SceneObject& host = scene.CreateObject("Effects");
  // Without screens or a safe area there is nothing to fit, so notchFixer stays null; the
  // celebration is added either way.
  if (o.screens && o.screens->safeArea) {
    rig.notchFixer = &host.AddComponent<PhoneNotchFixer>();
    rig.notchFixer->myAdManager = o.ads;
    rig.notchFixer->canvas = o.canvas;
    rig.notchFixer->MainPanel = o.screens->safeArea;
    rig.notchFixer->BannerStrip = o.adBanner;
  }
  rig.celebration = &host.AddComponent<LevelWinCelebration>();
  rig.celebration->level = o.level;
  rig.celebration->Confetti = ConfettiTemplate();
  rig.celebration->layer = o.canvas ? &o.canvas->transform() : nullptr;
  return rig;
}

}  // namespace kestrabo
