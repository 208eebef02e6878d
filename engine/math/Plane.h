#pragma once
#include <cmath>

#include "engine/math/MathTypes.h"
#include "engine/math/Ray.h"

namespace engine {

// The plane dot(normal, p) + distance = 0.
struct Plane {
  Vector3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;

  Plane() = default;
  Plane(const Vector3& n, const Vector3& point) : normal(glm::normalize(n)), distance(-glm::dot(normal, point)) {}

  float GetDistanceToPoint(const Vector3& p) const { return glm::dot(normal, p) + distance; }

  // Distance along the ray to the plane; false when parallel or behind.
  bool Raycast(const Ray& ray, float& enter) const {
    float vdot = glm::dot(ray.direction, normal);
    float ndot = -glm::dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-7f) {
      enter = 0.0f;
      return false;
    }
    enter = ndot / vdot;
    return enter > 0.0f;
  }
};

}  // namespace engine
