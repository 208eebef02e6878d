#pragma once

namespace kestrabo {

// Curves that start slowly (or, for Back, pull back first).
class EasingIn {
 public:
  static float InSine(float number);
  static float InBack(float number);
  static float InElastic(float number);
  static float InBounce(float number);
};

}  // namespace kestrabo
