#pragma once
#include "engine/core/Component.h"

namespace engine {
class CanvasGroup;
}

namespace kestrabo {

class AdsManager;
class PowerUp;
class SaveLoadManager;

// The shop's free-coins button: a rewarded advertisement watched to its end
// pays the power-up's coins. Without an advertising service the button is
// dimmed and takes no clicks; nothing is paid without an advertisement.
class FreeCoinsButton : public engine::Component {
 public:
  AdsManager* ads = nullptr;
  PowerUp* powerUp = nullptr;
  SaveLoadManager* saveLoad = nullptr;
  engine::CanvasGroup* group = nullptr;

  void Press();
  void LateUpdate() override;
};

}  // namespace kestrabo
