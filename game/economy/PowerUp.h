#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/economy/PowerupCurrentValues.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
class Transform;
}  // namespace engine

namespace kestrabo {

// A shop button of one power-up. Its record is priced by the difficulty
// manager and bought through the progress manager; the UI manager shows it.
class PowerUp : public engine::Component {
 public:
  engine::Template ParticleEffect;                    // burst played on purchase
  engine::Transform* ParticleEffectTarget = nullptr;  // where the particles fly; may be absent
  engine::Text* NameText = nullptr;
  engine::Text* PriceText = nullptr;
  engine::Text* LevelText = nullptr;  // may be absent
  engine::CanvasGroup* AvailabilityCanvasGroup = nullptr;
  engine::Transform* ExclamationAnimPanel = nullptr;      // present: counts for the shop icon's mark
  engine::Transform* ExclamationAnimPanelCopy = nullptr;  // the button's own mark; may be absent
  engine::Button* UIBuyMoreButton = nullptr;
  std::shared_ptr<PowerupCurrentValues> powerUpValues = std::make_shared<PowerupCurrentValues>();

  // The three levelled power-ups always carry their own label; the shop
  // actions keep the one the scene gives them.
  void Start() override;
};

}  // namespace kestrabo
