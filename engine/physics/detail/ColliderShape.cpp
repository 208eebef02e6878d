/*
 * Turns a sphere or box collider into a Primitive, either in world space or relative to a body's
 * transform. Both take sizes from the collider's world scale and differ only in pose.
 */
#include "engine/physics/detail/ColliderShape.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine::detail {

namespace {

void SetSize(Primitive& p, const Collider& c, const Vector3& scale) {
  Vector3 s = glm::abs(scale);
  if (c.kind() == Collider::Kind::Sphere) {
    p.sphere = true;
    // A sphere stays round under uneven scale: radius 0.5 at scale (1, -3, 2) becomes 1.5.
    p.radius = std::abs(static_cast<const SphereCollider&>(c).radius()) * std::max({s.x, s.y, s.z});
  } else {
    p.sphere = false;
    p.halfExtents = glm::abs(static_cast<const BoxCollider&>(c).size()) * s * 0.5f;
  }
}

}  // namespace

Primitive WorldShapeOf(const Collider& c) {
  const Transform& t = c.transform();
  Primitive p;
  p.center = t.TransformPoint(c.center());
  p.rotation = t.rotation();
  SetSize(p, c, t.lossyScale());
  return p;
}

Primitive ShapeInBodySpace(const Collider& c, const Transform& body) {
  const Transform& t = c.transform();
  Primitive p;
  Vector3 scale = t.lossyScale();
  // On the body's own object the rotations cancel, leaving only the scaled offset.
  if (&t == &body) {
    p.center = c.center() * scale;
    p.rotation = QuaternionIdentity();
  } else {
    // The conjugate inverts a unit quaternion.
    Quaternion inv = glm::conjugate(body.rotation());
    p.center = inv * (t.TransformPoint(c.center()) - body.position());
    p.rotation = glm::normalize(inv * t.rotation());
  }
  SetSize(p, c, scale);
  return p;
}

}  // namespace engine::detail
