#pragma once
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

// Unclamped linear interpolation a + (b - a) * w per component: eased
// weights outside 0..1 (Back, Elastic) must reach the animated value.
namespace kestrabo::detail {

inline float LerpUnclamped(const float& a, const float& b, float w) {
  return a + (b - a) * w;
}

inline engine::Vector3 LerpUnclamped(const engine::Vector3& a, const engine::Vector3& b, float w) {
  return {a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w, a.z + (b.z - a.z) * w};
}

inline engine::Color LerpUnclamped(const engine::Color& a, const engine::Color& b, float w) {
  return engine::Color::LerpUnclamped(a, b, w);
}

}  // namespace kestrabo::detail
