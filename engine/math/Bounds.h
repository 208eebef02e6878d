/*
 * Stores a box as centre and half extents, and derives its corners when growing or testing it.
 * SetMinMax turns corners back into the stored form.
 */
#pragma once
#include <algorithm>

#include "engine/math/MathTypes.h"

namespace engine {

// Axis-aligned box given by its centre and half extents.
struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};

  Bounds() = default;
  // Takes the full size: a size of 4 is stored as an extent of 2.
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }

  // Expects lo <= hi on each axis, or the extents turn negative.
  void SetMinMax(const Vector3& lo, const Vector3& hi) {
    extents = (hi - lo) * 0.5f;
    center = lo + extents;
  }
  // Growth starts from the current box, so a default one keeps the origin inside: adding (4, 0, 0)
  // gives centre (2, 0, 0).
  void Encapsulate(const Vector3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) { SetMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
  bool Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
  }
  // Boxes that merely touch count as intersecting.
  bool Intersects(const Bounds& b) const {
    Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
    return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z && hi.z >= blo.z;
  }
};

}  // namespace engine
