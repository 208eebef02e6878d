#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "game/tween/Animate.h"

namespace kestrabo {

// A component that carries a configured animation and exposes it as Anim
// for others to run (panels run the Anim of their in and out players).
class MonoAnimate : public engine::Component {
 public:
  std::shared_ptr<kestrabo::Animate> Anim;

  // Builds Anim now. A list player calls it on members that have not woken
  // yet, so the order in which a scene adds its players does not matter.
  virtual void BuildAnim() = 0;

 protected:
  MonoAnimate() = default;
};

}  // namespace kestrabo
