#pragma once
#include "game/panels/UIPanelState.h"

namespace engine {
class RectTransform;
}

namespace kestrabo {

class UIShopSubPanel;

// The shop screen; it opens on its customisation page.
class UIShopPanel : public UIPanelState {
 public:
  engine::RectTransform* ThisPanel = nullptr;
  UIShopSubPanel* CustomizePanel = nullptr;

  void OpenPanel() override;
};

}  // namespace kestrabo
