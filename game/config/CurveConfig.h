#pragma once
#include <vector>

#include "engine/math/AnimationCurve.h"

namespace kestrabo {

// One authored key of a curve.
struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving it

  friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

// An authored curve as written in the scene data: at least one key, times
// strictly increasing.
struct CurveConfig {
  std::vector<CurveKey> keys;

  engine::AnimationCurve ToAnimationCurve() const;

  friend bool operator==(const CurveConfig&, const CurveConfig&) = default;
};

}  // namespace kestrabo
