#pragma once
#include "engine/core/Component.h"

namespace kestrabo {

class UIManager;

// Opens a screen other than the gameplay one once the scene has started
// (development: screenshots and tests of the shop and settings screens).
class ScreenAtStart : public engine::Component {
 public:
  UIManager* myUIManager = nullptr;
  int panelIndex = 1;  // 0 shop, 1 gameplay, 2 settings

  void Start() override;
};

}  // namespace kestrabo
