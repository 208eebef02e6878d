#pragma once
#include <cmath>
#include <span>

#include "engine/physics/detail/Records.h"

namespace engine::detail {

inline constexpr float kSleepDelay = 2.0f;  // seconds at rest before a body sleeps

// Writes world poses into transforms, caching the parent's inverse so that
// runs of siblings (falling voxels share one parent) cost one inversion.
class PoseWriter {
 public:
  void Write(Transform& t, const Vector3& position, const Quaternion& rotation);

 private:
  const Transform* parent_ = nullptr;
  uint32_t parentVersion_ = 0;
  Matrix4x4 inverse_{1.0f};
  Quaternion inverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool offsetOnly_ = false;  // the parent only moves its children: no rotation, no scale
};

// One step of every fake-motion body: pick up transforms moved by code,
// apply gravity, forces, drag and spin, write the poses back.
void StepFakeMotion(std::span<FakeMotion> bodies, const Vector3& gravity, float dt, PoseWriter& writer);

// Rotation after spinning at `w` (radians per second, world axes) for dt.
// Inline: it runs for every fake-motion body each step.
inline Quaternion Spin(const Quaternion& q, const Vector3& w, float dt) {
  float speed2 = glm::dot(w, w);
  if (speed2 <= 0.0f) return q;
  // Rotation by |w| dt about w: (cos h, sin h * w / |w|) with h = |w| dt / 2.
  // A step turns by a small angle, where a short series is exact to float
  // precision and much cheaper than sin and cos on thousands of bodies.
  float h2 = 0.25f * speed2 * dt * dt;
  float c, s;  // cos h, sin h / |w|
  if (h2 < 0.01f) {
    c = 1.0f - h2 * (0.5f - h2 * (1.0f / 24.0f));
    s = 0.5f * dt * (1.0f - h2 * (1.0f / 6.0f - h2 * (1.0f / 120.0f)));
  } else {
    float speed = std::sqrt(speed2);
    float h = 0.5f * speed * dt;
    c = std::cos(h);
    s = std::sin(h) / speed;
  }
  Quaternion r = Quaternion(c, w.x * s, w.y * s, w.z * s) * q;
  // Both factors are unit to float precision: one Newton step keeps the
  // length at 1 without a square root.
  float k = 1.5f - 0.5f * glm::dot(r, r);
  return Quaternion(r.w * k, r.x * k, r.y * k, r.z * k);
}

}  // namespace engine::detail
