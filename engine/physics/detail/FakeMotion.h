#pragma once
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
};

// One step of every fake-motion body: pick up transforms moved by code,
// apply gravity, forces, drag and spin, write the poses back.
void StepFakeMotion(std::span<FakeMotion> bodies, const Vector3& gravity, float dt, PoseWriter& writer);

// Rotation after spinning at `w` (radians per second, world axes) for dt.
Quaternion Spin(const Quaternion& q, const Vector3& w, float dt);

}  // namespace engine::detail
