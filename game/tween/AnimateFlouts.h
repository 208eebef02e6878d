#pragma once
#include "game/tween/AnimateNumbers.h"

namespace kestrabo {

// A tween of one float (alphas, slider values, counters).
class AnimateFlouts : public AnimateNumbers<float> {
 public:
  AnimateFlouts(std::function<void(float)> WhatToAnimate, float FromValue, float ToValue, float inTime)
      : AnimateNumbers(std::move(WhatToAnimate), FromValue, ToValue, inTime) {}

  engine::Routine Run() override;
};

}  // namespace kestrabo
