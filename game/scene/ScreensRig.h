#pragma once
#include "game/panels/ScreensBuilder.h"

namespace engine {
class Canvas;
class Scene;
}  // namespace engine

namespace kestrabo {

class ScreenAtStart;
class UIMoneyDisplay;
struct Hud;
struct UiConfig;

// The screens around the gameplay HUD: the sliding strip with the shop and
// settings screens, their navigation and the quit question, wired to the
// HUD's UI manager.
struct ScreensRig {
  Screens screens;
  UIMoneyDisplay* shopCoins = nullptr;  // the coin display in the shop's header
  ScreenAtStart* opener = nullptr;

  // `startScreen` is the screen shown once the scene has started (0 shop,
  // 1 gameplay, 2 settings).
  static ScreensRig Build(engine::Scene& scene, engine::Canvas& canvas, const Hud& hud, const UiConfig& look,
                          int startScreen = 1);
};

}  // namespace kestrabo
