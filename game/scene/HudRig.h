#pragma once
#include "game/hud/HudBuilder.h"

namespace engine {
class Canvas;
class Scene;
}  // namespace engine

namespace kestrabo {

// The gameplay interface: its canvas and the HUD on it (the UI manager,
// the gun buttons, the buy-ammunition button, the coins, the progress bar
// and the slingshot handle).
struct HudRig {
  engine::Canvas* canvas = nullptr;
  Hud hud;
};

// Call inside a scene construction.
HudRig BuildHudRig(engine::Scene& scene, const HudOptions& options = {});

}  // namespace kestrabo
