#pragma once
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace kestrabo {

// Beats a bird's two wings up and down about its long axis, each from the
// shoulder it hangs at.
class WingFlap : public engine::Component {
 public:
  engine::Transform* LeftWing = nullptr;
  engine::Transform* RightWing = nullptr;
  float beatsPerSecond = 3.0f;
  float amplitude = 35.0f;  // degrees either side of the modelled pose

  void Update() override;

 private:
  float phase_ = 0.0f;
};

}  // namespace kestrabo
