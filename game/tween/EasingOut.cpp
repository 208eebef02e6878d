#include "game/tween/EasingOut.h"

#include <cmath>

#include "game/tween/detail/EasingConstants.h"

namespace kestrabo {

using namespace detail;

float EasingOut::OutSine(float x) {
  return std::sin(x * kPi * 0.5f);
}

float EasingOut::OutBack(float x) {
  const float u = x - 1.0f;
  return 1.0f + kBackPlusOne * u * u * u + kBack * u * u;
}

float EasingOut::OutElastic(float x) {
  if (x == 0.0f) return 0.0f;
  if (x == 1.0f) return 1.0f;
  return std::exp2(-10.0f * x) * std::sin((x * 10.0f - 0.75f) * kElasticPhase) + 1.0f;
}

float EasingOut::OutBounce(float x) {
  if (x < 0.36363637f) return kBounceGain * x * x;
  if (x < 0.72727275f) {
    const float u = x - 0.54545456f;
    return kBounceGain * u * u + 0.75f;
  }
  // This one bound is compared in double precision, which decides the
  // segment for the few floats right at 2.5 / 2.75.
  if (static_cast<double>(x) < 0.9090909090909091) {
    const float u = x - 0.8181818f;
    return kBounceGain * u * u + 0.9375f;
  }
  const float u = x - 0.95454544f;
  return kBounceGain * u * u + 0.984375f;
}

}  // namespace kestrabo
