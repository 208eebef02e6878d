/*
 * Hit test and depth lookup for quads whose corners run in order around the edge, so corners 1 and
 * 3 are the neighbours of corner 0.
 */
#include "engine/ui/detail/QuadMath.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {
// Positive when p lies to the left of the line from a to b, with y up.
float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}
}  // namespace

bool QuadContains(const std::array<Vector3, 4>& corners, const Vector2& p) {
  // Most quads are far from the point: the bounding box settles those.
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[i].x);
    x1 = std::max(x1, corners[i].x);
    y0 = std::min(y0, corners[i].y);
    y1 = std::max(y1, corners[i].y);
  }
  // Written as a negation so that a NaN point is rejected too.
  if (!(p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1)) return false;
  Vector2 c[4];
  for (int i = 0; i < 4; ++i) c[i] = {corners[i].x, corners[i].y};
  // Twice the signed area; its sign gives the winding, so both turning directions work.
  float area = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const Vector2& a = c[i];
    const Vector2& b = c[(i + 1) % 4];
    area += a.x * b.y - b.x * a.y;
  }
  if (!(std::fabs(area) > 1e-6f)) return false;  // also rejects NaN corners
  const float sign = area > 0.0f ? 1.0f : -1.0f;
  // A point exactly on an edge yields 0 and counts as inside.
  for (int i = 0; i < 4; ++i)
    if (Cross(c[i], c[(i + 1) % 4], p) * sign < 0.0f) return false;
  return true;
}

float QuadDepthAt(const std::array<Vector3, 4>& corners, const Vector2& p) {
  Vector3 n = glm::cross(corners[1] - corners[0], corners[3] - corners[0]);
  if (std::fabs(n.z) < 1e-6f) return corners[0].z;
  // Solves the plane equation through the first corner for z.
  return corners[0].z - (n.x * (p.x - corners[0].x) + n.y * (p.y - corners[0].y)) / n.z;
}

}  // namespace engine::detail
