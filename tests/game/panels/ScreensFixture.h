#pragma once
// The gameplay HUD with the screens around it, wired as the game scene
// wires them, and the keys so that tests can press the back key.
#include <memory>

#include "engine/input/Input.h"
#include "game/config/UiConfig.h"
#include "game/scene/ScreensRig.h"
#include "tests/game/hud/HudFixture.h"

namespace kestrabo::test {

// Made before the HUD fixture, so that the rig built inside its
// construction is not overwritten afterwards.
struct ScreensParts {
  UiConfig look;
  ScreensRig rig;
  std::shared_ptr<engine::Input> input = std::make_shared<engine::Input>();
};

struct ScreensFixture : ScreensParts, HudFixture {
  ScreensFixture()
      : HudFixture([this](HudFixture& f) {
          f.rt.SetInput(input);
          f.rt.AddSystem(input);
          rig = ScreensRig::Build(f.rt.scene(), *f.canvas, f.hud, look);
        }) {
    hud.ui->Initialize();
    Seconds(1.0f);
  }

  const Screens& screens() const { return rig.screens; }
  void PressBack() {
    input->QueueKey(engine::KeyCode::Escape, true);
    rt.Step();
    input->QueueKey(engine::KeyCode::Escape, false);
    rt.Step();
  }
};

}  // namespace kestrabo::test
