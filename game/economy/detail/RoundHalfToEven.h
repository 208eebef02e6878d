#pragma once
#include <cmath>

namespace kestrabo::detail {

// Nearest integer, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4),
// in single precision and whatever the floating-point rounding mode.
inline float RoundHalfToEven(float v) {
  const float down = std::floor(v);
  const float rest = v - down;
  if (rest > 0.5f) return down + 1.0f;
  if (rest < 0.5f) return down;
  return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

}  // namespace kestrabo::detail
