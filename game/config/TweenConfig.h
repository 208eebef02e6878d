#pragma once
#include "engine/math/MathTypes.h"
#include "game/common/Ease.h"
#include "game/common/With.h"

namespace kestrabo {

// An authored interface animation: a tween of a scale or position from one
// value to another.
struct TweenConfig {
  float InTime = 0.3f;  // seconds, > 0 and <= 10
  Ease ease = Ease::Out;
  With EaseWith = With::Back;
  engine::Vector3 FromValue{0.0f};
  engine::Vector3 ToValue{1.0f};

  friend bool operator==(const TweenConfig&, const TweenConfig&) = default;
};

}  // namespace kestrabo
