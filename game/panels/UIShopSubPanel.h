#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace kestrabo {

class Animate;
class AnimateList;

// A page of the shop (the customisation page: power-ups and skins) whose
// entries pop in one after another each time it is shown.
class UIShopSubPanel : public engine::Component {
 public:
  engine::RectTransform* ThisPanel = nullptr;
  std::vector<engine::RectTransform*> Entryes;  // popped in, in order
  std::vector<std::shared_ptr<Animate>> AllAnimations;
  std::shared_ptr<AnimateList> AnimList;

  // Shows the page and pops its entries in.
  void EnablePanel();

  void Awake() override;
  void OnEnable() override;
};

}  // namespace kestrabo
