#pragma once
#include "engine/core/Component.h"

namespace kestrabo {

// Keeps a floating word of the scene (a bird's "+AMMO") inside the part of
// the view that nothing covers: clear of the screen's sides, where birds
// come and go, and under the banner and the top bar.
class KeepInView : public engine::Component {
 public:
  float side = 0.2f;  // viewport fraction kept free at the left and right
  float top = 0.74f;  // the highest viewport height the word may reach

  void LateUpdate() override;
};

}  // namespace kestrabo
