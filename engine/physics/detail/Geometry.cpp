/*
 * Exact ray, swept-sphere, overlap, nearest-point and bounds tests against one box or sphere. Box
 * queries carry their input into the box's own frame, where it is axis-aligned around the origin,
 * solve there and rotate the result back; sphere queries stay in world space. A sphere cast
 * becomes a ray test by growing the target by the cast radius. Directions must have unit length,
 * because hit parameters are compared with distances, and hit results are written only on success.
 */
#include "engine/physics/detail/Geometry.h"

#include <cmath>
#include <limits>

namespace engine::detail {

namespace {

constexpr float kParallel = 1e-12f;

// The conjugate stands in for the inverse, which holds only while p.rotation is a unit quaternion.
Vector3 ToLocal(const Primitive& p, const Vector3& v) {
  return glm::conjugate(p.rotation) * (v - p.center);
}
// Directions turn but do not shift. Length is kept, so a t found in local space is also the world
// distance.
Vector3 DirToLocal(const Primitive& p, const Vector3& v) {
  return glm::conjugate(p.rotation) * v;
}
Vector3 ToWorld(const Primitive& p, const Vector3& v) {
  return p.center + p.rotation * v;
}

// The surface counts as inside, so a ray starting exactly on a face gets no hit.
bool Inside(const Vector3& o, const Vector3& h) {
  return std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z;
}

// Slab test against a box centred at the origin; the origin is outside.
bool RayBoxLocal(const Vector3& o, const Vector3& d, const Vector3& h, float maxT, float& t, Vector3& n) {
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      // A ray along the shared face of two touching boxes must hit one of
      // them: rounding can put it a hair outside both.
      if (std::abs(o[i]) > h[i] + 1e-5f * (1.0f + h[i])) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    // With h = 1, o = -3 and d = 1 the slab is crossed from t1 = 2 to t2 = 4. A negative d yields
    // them reversed, hence the swap.
    float t1 = (-h[i] - o[i]) * inv;
    float t2 = (h[i] - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  // The axis stays -1 when no direction component is usable, and a negative entry means the box is
  // behind the origin or around it.
  if (axis < 0 || enter < 0.0f || enter > maxT) return false;
  t = enter;
  n = Vector3(0.0f);
  // The normal lies on the axis entered last and faces against the ray.
  n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  return true;
}

// Ray against a sphere the origin is outside of.
bool RaySphereLocal(const Vector3& o, const Vector3& d, const Vector3& c, float r, float maxT, float& t) {
  Vector3 m = o - c;
  float b = glm::dot(m, d);
  float cc = glm::dot(m, m) - r * r;
  // Rejects an origin inside or on the sphere, and a ray heading away from the centre.
  if (cc <= 0.0f || b > 0.0f) return false;
  float disc = b * b - cc;
  if (disc < 0.0f) return false;
  // The nearer root for a unit direction. Head on from 5 away with r = 1: b = -5, cc = 24, disc =
  // 1, so hit = 4.
  float hit = -b - std::sqrt(disc);
  if (hit < 0.0f || hit > maxT) return false;
  t = hit;
  return true;
}

// Ray against the side of a cylinder of radius r along `axis` through
// (cb, cc) on the two other axes, between -half and +half along the axis.
bool RayCylinderSide(const Vector3& o, const Vector3& d, int axis, float cb, float cc, float half, float r, float maxT,
                     float& t) {
  int b = (axis + 1) % 3, c = (axis + 2) % 3;
  float mx = o[b] - cb, my = o[c] - cc;
  float dx = d[b], dy = d[c];
  float A = dx * dx + dy * dy;
  if (A < kParallel) return false;  // parallel to the axis: the caps decide
  float B = mx * dx + my * dy;
  float C = mx * mx + my * my - r * r;
  if (C <= 0.0f) return false;  // inside the infinite cylinder: only a cap can be met
  float disc = B * B - A * C;
  if (disc < 0.0f) return false;
  float hit = (-B - std::sqrt(disc)) / A;
  if (hit < 0.0f || hit > maxT) return false;
  // The cylinder is cut at the edge's ends; beyond them the corner spheres of the sweep take over.
  float along = o[axis] + hit * d[axis];
  if (along < -half || along > half) return false;
  t = hit;
  return true;
}

// The sphere centre's path against the box grown by r (faces, edges, corners).
bool SweepSphereBoxLocal(const Vector3& o, const Vector3& d, const Vector3& h, float r, float maxT, float& t) {
  float best = std::numeric_limits<float>::infinity();
  float hit;
  Vector3 n;
  // The grown shape is the union of three boxes, each stretched along one axis, twelve edge
  // cylinders and eight corner spheres, so its entry is the smallest of their entries.
  for (int i = 0; i < 3; ++i) {
    Vector3 grown = h;
    grown[i] += r;
    if (RayBoxLocal(o, d, grown, maxT, hit, n)) best = std::min(best, hit);
  }
  for (int axis = 0; axis < 3; ++axis) {
    int b = (axis + 1) % 3, c = (axis + 2) % 3;
    for (int sb = -1; sb <= 1; sb += 2)
      for (int sc = -1; sc <= 1; sc += 2)
        if (RayCylinderSide(o, d, axis, sb * h[b], sc * h[c], h[axis], r, maxT, hit)) best = std::min(best, hit);
  }
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the index pick the signs: corner 5 is (h.x, -h.y, h.z).
    Vector3 c((corner & 1) ? h.x : -h.x, (corner & 2) ? h.y : -h.y, (corner & 4) ? h.z : -h.z);
    if (RaySphereLocal(o, d, c, r, maxT, hit)) best = std::min(best, hit);
  }
  if (best > maxT) return false;
  t = best;
  return true;
}

}  // namespace

bool RayPrimitive(const Primitive& p, const Vector3& origin, const Vector3& dir, float maxDistance, float& t,
                  Vector3& normal) {
  if (p.sphere) {
    if (!RaySphereLocal(origin, dir, p.center, p.radius, maxDistance, t)) return false;
    normal = glm::normalize(origin + dir * t - p.center);
    return true;
  }
  Vector3 o = ToLocal(p, origin);
  Vector3 d = DirToLocal(p, dir);
  // RayBoxLocal expects an outside origin, so the inside case has to be settled first.
  if (Inside(o, p.halfExtents)) return false;
  Vector3 n;
  if (!RayBoxLocal(o, d, p.halfExtents, maxDistance, t, n)) return false;
  normal = p.rotation * n;
  return true;
}

bool SphereCastPrimitive(const Primitive& p, const Vector3& origin, const Vector3& dir, float r, float maxDistance,
                         float& t, Vector3& point, Vector3& normal) {
  if (p.sphere) {
    // With radius 1 and r = 0.5 the moving centre stops 1.5 from p.center, while the reported
    // point lies at 1.
    if (!RaySphereLocal(origin, dir, p.center, p.radius + r, maxDistance, t)) return false;
    normal = glm::normalize(origin + dir * t - p.center);
    point = p.center + normal * p.radius;
    return true;
  }
  Vector3 o = ToLocal(p, origin);
  Vector3 d = DirToLocal(p, dir);
  Vector3 q = glm::clamp(o, -p.halfExtents, p.halfExtents);
  if (glm::dot(o - q, o - q) <= r * r) return false;  // overlapping at the start
  if (!SweepSphereBoxLocal(o, d, p.halfExtents, r, maxDistance, t)) return false;
  Vector3 c = o + d * t;
  Vector3 onBox = glm::clamp(c, -p.halfExtents, p.halfExtents);
  Vector3 away = c - onBox;
  float len = glm::length(away);
  // With r = 0 the centre can land right on the box, leaving no offset to normalise; the reversed
  // direction serves instead.
  Vector3 n = len > 0.0f ? away / len : -d;
  point = ToWorld(p, onBox);
  normal = p.rotation * n;
  return true;
}

bool SphereOverlapsPrimitive(const Primitive& p, const Vector3& center, float r) {
  if (p.sphere) {
    Vector3 m = center - p.center;
    float reach = p.radius + r;
    return glm::dot(m, m) <= reach * reach;
  }
  Vector3 c = ToLocal(p, center);
  Vector3 q = glm::clamp(c, -p.halfExtents, p.halfExtents);
  return glm::dot(c - q, c - q) <= r * r;
}

Vector3 ClosestPointOnPrimitive(const Primitive& p, const Vector3& point) {
  if (p.sphere) {
    Vector3 m = point - p.center;
    float len = glm::length(m);
    // This also keeps a point at the centre, where len is 0, away from the division below.
    if (len <= p.radius) return point;
    return p.center + m * (p.radius / len);
  }
  return ToWorld(p, glm::clamp(ToLocal(p, point), -p.halfExtents, p.halfExtents));
}

Bounds PrimitiveBounds(const Primitive& p) {
  Bounds b;
  b.center = p.center;
  if (p.sphere) {
    b.extents = Vector3(p.radius);
    return b;
  }
  // Each world extent sums the box axes' absolute shares. Half extents (2, 1, 1) turned 45 degrees
  // about z reach 0.707 * 2 + 0.707 * 1, about 2.12, along x.
  glm::mat3 r = glm::mat3_cast(p.rotation);
  for (int i = 0; i < 3; ++i)
    b.extents[i] =
        std::abs(r[0][i]) * p.halfExtents.x + std::abs(r[1][i]) * p.halfExtents.y + std::abs(r[2][i]) * p.halfExtents.z;
  return b;
}

}  // namespace engine::detail
