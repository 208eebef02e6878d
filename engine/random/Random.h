#pragma once
#include <cstdint>

#include "engine/math/MathTypes.h"

namespace engine {

// A small, fast generator (xoshiro128**) whose sequence is the same on every
// machine and compiler, so a seed fixes a whole run. The runtime owns one
// shared instance; code that needs its own stream makes another.
class Random {
 public:
  explicit Random(uint32_t seed = 0) { InitState(seed); }

  void InitState(uint32_t seed);

  uint32_t NextUInt();
  // Uniform in [0, 1].
  float value();
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();

 private:
  uint32_t s_[4];
};

}  // namespace engine
