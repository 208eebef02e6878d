/*
 * Blends an object's position, rotation and local scale from where they were at the start to those
 * of a goal object. The start pose and the duration are fixed when the routine begins, while the
 * goal is read every frame. A last step copies the goal exactly.
 */
#include "game/tween/AnimateToTransform.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"

namespace kestrabo {

namespace {

// Normalised linear interpolation along the shorter arc.
engine::Quaternion Nlerp(const engine::Quaternion& a, engine::Quaternion b, float w) {
  // A quaternion and its negative are the same rotation; flipping one when the dot product is
  // negative avoids the long way round.
  if (glm::dot(a, b) < 0.0f) b = -b;
  engine::Quaternion q(a.w + (b.w - a.w) * w, a.x + (b.x - a.x) * w, a.y + (b.y - a.y) * w, a.z + (b.z - a.z) * w);
  return glm::normalize(q);
}

}  // namespace

engine::Routine AnimateToTransform::AnimateTransformTo(engine::Transform& GoToTransform) {
  engine::Transform& animated = AnimatedTransform ? *AnimatedTransform : transform();
  return Glide(engine::Ref<AnimateToTransform>(this), engine::Ref<engine::SceneObject>(&animated.gameObject()),
               engine::Ref<engine::SceneObject>(&GoToTransform.gameObject()));
}

// The routine may run on another component than this mover, and either
// object may be destroyed meanwhile: all are held weakly and checked.
engine::Routine AnimateToTransform::Glide(engine::Ref<AnimateToTransform> self, engine::Ref<engine::SceneObject> moved,
                                          engine::Ref<engine::SceneObject> goal) {
  // The pose is read just below, before the loop makes its own check.
  if (!self || !moved || !goal) co_return;
  const engine::Transform& animated = moved->transform();
  const engine::Vector3 startPosition = animated.position();
  const engine::Quaternion startRotation = animated.rotation();
  const engine::Vector3 startScale = animated.localScale();
  const float duration = self->inTime;
  float t = 0.0f;
  while (t < duration) {
    if (!self || !moved || !goal) co_return;
    // Time moves before the blend, so the first frame already shows some motion.
    t += self->time().deltaTime;
    // The last step usually passes the duration; the clamp stops the blend from overshooting the
    // goal.
    const float u = engine::Mathf::Clamp01(t / duration);
    // Smoothstep, slow at both ends: u = 0.25 gives 0.0625 x 2.5 = 0.156, and u = 0.5 gives 0.5.
    const float w = u * u * (3.0f - 2.0f * u);
    engine::Transform& from = moved->transform();
    const engine::Transform& to = goal->transform();
    from.SetPositionAndRotation(glm::mix(startPosition, to.position(), w), Nlerp(startRotation, to.rotation(), w));
    from.SetLocalScale(glm::mix(startScale, to.localScale(), w));
    co_await engine::NextFrame{};
  }
  // The loop's last wait may have outlived either object. The mover itself is no longer needed
  // here.
  if (!moved || !goal) co_return;
  // With a duration of zero or less the loop is skipped, and this is the only move made.
  moved->transform().SetPositionAndRotation(goal->transform().position(), goal->transform().rotation());
  moved->transform().SetLocalScale(goal->transform().localScale());
  co_await engine::NextFrame{};
}

}  // namespace kestrabo
