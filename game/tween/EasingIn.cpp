/*
 * Computes the slow-start curves directly, except bounce, which reuses EasingOut.
 */
#include "game/tween/EasingIn.h"

#include <cmath>

#include "game/tween/EasingOut.h"
#include "game/tween/detail/EasingConstants.h"

namespace kestrabo {

using namespace detail;

float EasingIn::InSine(float x) {
  return 1.0f - std::cos(x * kPi * 0.5f);
}

float EasingIn::InBack(float x) {
  return kBackPlusOne * x * x * x - kBack * x * x;
}

float EasingIn::InElastic(float x) {
  // The power factor is still 1/1024 at 0, so the ends are returned exactly.
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  return -std::exp2(10.0f * x - 10.0f) * std::sin((x * 10.0f - 10.75f) * kElasticPhase);
}

float EasingIn::InBounce(float x) {
  // Flips both time and value of OutBounce.
  return 1.0f - EasingOut::OutBounce(1.0f - x);
}

}  // namespace kestrabo
