#pragma once
#include "game/common/Ease.h"
#include "game/common/With.h"
#include "game/tween/EasingFunction.h"

namespace kestrabo {

class Easing {
 public:
  // Linear: the time unchanged. Every new tween starts with it.
  static float Default(float number);

  // The curve of an Ease x With pair; a value outside either enumeration
  // gives Default.
  static EasingFunction GetEasingMethod(kestrabo::Ease ease, With Easingtype);
};

}  // namespace kestrabo
