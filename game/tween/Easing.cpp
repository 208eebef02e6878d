/*
 * Turns an Ease and With pair into a callable curve through a fixed table, with linear as the
 * fallback.
 */
#include "game/tween/Easing.h"

#include "game/tween/EasingIn.h"
#include "game/tween/EasingInOut.h"
#include "game/tween/EasingOut.h"

namespace kestrabo {

float Easing::Default(float number) {
  return number;
}

EasingFunction Easing::GetEasingMethod(kestrabo::Ease ease, With Easingtype) {
  using Curve = float (*)(float);
  // Rows are indexed by the number behind ease and columns by that behind Easingtype, so both
  // enumerations must keep this order.
  static constexpr Curve kTable[3][4] = {
      {&EasingIn::InSine, &EasingIn::InBack, &EasingIn::InElastic, &EasingIn::InBounce},
      {&EasingOut::OutSine, &EasingOut::OutBack, &EasingOut::OutElastic, &EasingOut::OutBounce},
      {&EasingInOut::InOutSine, &EasingInOut::InOutBack, &EasingInOut::InOutElastic, &EasingInOut::InOutBounce},
  };
  const int e = static_cast<int>(ease);
  const int w = static_cast<int>(Easingtype);
  if (e < 0 || e >= 3 || w < 0 || w >= 4) return &Easing::Default;
  return kTable[e][w];
}

}  // namespace kestrabo
