/*
 * A plain colour value with exact comparison, a few constants and a blend that works on alpha like
 * the other components.
 */
#pragma once

namespace engine {

// Linear RGBA colour, components nominally 0..1.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;

  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // Unclamped per-component interpolation.
  static Color LerpUnclamped(const Color& a, const Color& b, float t) {
    // A t outside 0..1 extrapolates: from 0 to 1 at t = 1.5 gives 1.5.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

}  // namespace engine
