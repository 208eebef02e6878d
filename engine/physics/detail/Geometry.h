#pragma once
#include "engine/math/Bounds.h"
#include "engine/math/MathTypes.h"

namespace engine::detail {

// A box or sphere placed in world space; the exact shapes behind the queries.
struct Primitive {
  bool sphere = false;
  Vector3 center{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 halfExtents{0.5f};
  float radius = 0.5f;
};

// Entering hit of a ray (unit direction) within maxDistance. A ray that
// starts inside the primitive does not hit it.
bool RayPrimitive(const Primitive& p, const Vector3& origin, const Vector3& dir, float maxDistance, float& t,
                  Vector3& normal);

// First touch of a sphere of radius r swept along the ray. `point` is on the
// primitive's surface. A sphere that overlaps the primitive at the start
// does not hit it.
bool SphereCastPrimitive(const Primitive& p, const Vector3& origin, const Vector3& dir, float r, float maxDistance,
                         float& t, Vector3& point, Vector3& normal);

bool SphereOverlapsPrimitive(const Primitive& p, const Vector3& center, float r);

// Nearest point of the solid primitive (the point itself when inside).
Vector3 ClosestPointOnPrimitive(const Primitive& p, const Vector3& point);

Bounds PrimitiveBounds(const Primitive& p);

}  // namespace engine::detail
