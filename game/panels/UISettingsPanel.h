#pragma once
#include <memory>
#include <vector>

#include "game/panels/UIPanelState.h"

namespace engine {
class RectTransform;
}

namespace kestrabo {

class Animate;
class AnimateList;

// The settings screen: its entries (the switches and the rating link) pop
// in one after another once the screen has slid in.
class UISettingsPanel : public UIPanelState {
 public:
  engine::RectTransform* ThisPanel = nullptr;
  std::vector<engine::RectTransform*> Entryes;
  std::vector<std::shared_ptr<Animate>> AllAnimations;
  std::shared_ptr<AnimateList> AnimList;

  void OpenPanel() override;

  void Awake() override;
  void OnEnable() override;
};

}  // namespace kestrabo
