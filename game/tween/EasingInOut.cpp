/*
 * Joins two half-curves at x = 0.5, or uses a single cosine for sine.
 */
#include "game/tween/EasingInOut.h"

#include <cmath>

#include "game/tween/EasingOut.h"
#include "game/tween/detail/EasingConstants.h"

namespace kestrabo {

using namespace detail;

float EasingInOut::InOutSine(float x) {
  return -0.5f * (std::cos(kPi * x) - 1.0f);
}

float EasingInOut::InOutBack(float x) {
  if (x < 0.5f) {
    const float d = 2.0f * x;
    return 0.5f * (d * d * (kInOutBackTwice * x - kInOutBack));
  }
  // v runs from -1 at the middle to 0 at the end, where the result is exactly 1.
  const float v = 2.0f * x - 2.0f;
  return 0.5f * (v * v * (kInOutBackPlusOne * v + kInOutBack) + 2.0f);
}

float EasingInOut::InOutElastic(float x) {
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  const float a = 20.0f * x;
  const float angle = (a - 11.125f) * kInOutElasticPhase;
  // The swing doubles every 0.05 of x until the middle, then halves at that rate.
  if (x < 0.5f) return -0.5f * std::exp2(a - 10.0f) * std::sin(angle);
  return 0.5f * std::exp2(10.0f - a) * std::sin(angle) + 1.0f;
}

float EasingInOut::InOutBounce(float x) {
  // Inputs 0.25 and 0.75 both read OutBounce(0.5), which mirrors the halves.
  if (x < 0.5f) return 0.5f * (1.0f - EasingOut::OutBounce(1.0f - 2.0f * x));
  return 0.5f * (1.0f + EasingOut::OutBounce(2.0f * x - 1.0f));
}

}  // namespace kestrabo
