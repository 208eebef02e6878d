#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace kestrabo {

class AnimationPlayer;

// A button that shows a price (buying a shot of the gun in hand). The UI
// manager drives it: price text, availability fade and press animation.
class UIButtonWithPrice : public engine::Component {
 public:
  engine::Button* myButton = nullptr;
  engine::Text* buttonTextPrice = nullptr;
  engine::CanvasGroup* AvailabilityCanvasGroup = nullptr;
  AnimationPlayer* PressAnimations = nullptr;
};

}  // namespace kestrabo
