#pragma once
#include "engine/math/MathTypes.h"

namespace engine {

// An axis-aligned rectangle: lower-left corner and size. Used for screen
// pixel rectangles (origin bottom-left, y up) and for the local rectangles
// of the interface (canvas units, relative to the element's pivot).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Lower and left edges inside, upper and right edges outside, so that
  // rectangles that share an edge never both contain a point.
  bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
