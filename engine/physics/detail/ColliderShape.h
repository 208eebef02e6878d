#pragma once
#include "engine/physics/detail/Geometry.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace engine::detail {

// The collider's primitive in world space, from its transform now.
Primitive WorldShapeOf(const Collider& c);

// The collider's primitive in the space of a body's object (no scale):
// sizes world-scaled, pose relative to `body`.
Primitive ShapeInBodySpace(const Collider& c, const Transform& body);

}  // namespace engine::detail
