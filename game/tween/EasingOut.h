#pragma once

namespace kestrabo {

// Curves that end slowly (or, for Back, overshoot and settle).
class EasingOut {
 public:
  static float OutSine(float number);
  static float OutBack(float number);
  static float OutElastic(float number);
  static float OutBounce(float number);
};

}  // namespace kestrabo
