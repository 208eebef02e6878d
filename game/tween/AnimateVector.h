#pragma once
#include "engine/math/MathTypes.h"
#include "game/tween/AnimateNumbers.h"

namespace kestrabo {

// A tween of a 3-vector (positions, scales, Euler angles).
class AnimateVector : public AnimateNumbers<engine::Vector3> {
 public:
  AnimateVector(std::function<void(engine::Vector3)> WhatToAnimate, engine::Vector3 FromValue, engine::Vector3 ToValue,
                float inTime)
      : AnimateNumbers(std::move(WhatToAnimate), FromValue, ToValue, inTime) {}

  engine::Routine Run() override;
};

}  // namespace kestrabo
