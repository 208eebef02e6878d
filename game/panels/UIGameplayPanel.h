#pragma once
#include "game/panels/UIPanelState.h"

namespace kestrabo {

// The gameplay screen: the HUD is always ready on it.
class UIGameplayPanel : public UIPanelState {
 public:
  void OpenPanel() override {}
};

}  // namespace kestrabo
