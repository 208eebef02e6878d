#pragma once
#include <array>

#include "engine/math/MathTypes.h"

namespace engine::detail {

// Point-in-quad for the turned, scaled rectangles of the interface, seen
// straight on (z ignored). Corners in order around the quad; a quad of no
// area (an element scaled to zero) contains nothing.
bool QuadContains(const std::array<Vector3, 4>& corners, const Vector2& p);

// Depth of the quad's plane under a screen point (z of the first corner
// when the plane is seen edge-on).
float QuadDepthAt(const std::array<Vector3, 4>& corners, const Vector2& p);

}  // namespace engine::detail
