#pragma once
#include "engine/core/Component.h"
#include "game/common/AnimalType.h"

namespace engine {
class Button;
class Image;
class Transform;
}  // namespace engine

namespace kestrabo {

class ShopManager;

// One skin of the shop: the animal's picture while it is owned, a hidden
// face while it is not, and a frame while it is the one fired.
class UINewSkinButton : public engine::Component {
 public:
  AnimalType Animaltype = AnimalType::Cow;
  ShopManager* ShopMgr = nullptr;
  engine::Transform* HiddenText = nullptr;  // shown while not owned
  engine::Image* HiddenImage = nullptr;
  engine::Image* UnhiddenImage = nullptr;  // the animal's picture, shown while owned
  engine::Transform* SelectedEdgeImage = nullptr;
  engine::Button* Button = nullptr;
  bool Aquired = false;

  void EnableSkin(bool Value);
  void SelectSkin(bool Value);
};

}  // namespace kestrabo
