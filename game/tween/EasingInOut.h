#pragma once

namespace kestrabo {

// Curves shaped at both ends, symmetric about the middle.
class EasingInOut {
 public:
  static float InOutSine(float number);
  static float InOutBack(float number);
  static float InOutElastic(float number);
  static float InOutBounce(float number);
};

}  // namespace kestrabo
