#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace kestrabo {

// One screen of the sliding strip (shop, gameplay, settings).
class UIPanelState : public engine::Component {
 public:
  bool Activated = false;               // this is the current screen
  engine::Vector3 PanelPosition{0.0f};  // the strip's local position that shows this screen

  // Called by the slide once the screen has arrived.
  virtual void OpenPanel() = 0;

 protected:
  UIPanelState() = default;
};

}  // namespace kestrabo
