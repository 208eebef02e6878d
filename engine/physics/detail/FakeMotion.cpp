/*
 * Advances the bodies that take part in no contacts. StepFakeMotion adopts transforms whose
 * version changed, consumes pending moves and forces, integrates velocity and then pose, and hands
 * the pose to PoseWriter, which converts it to the parent's space. The version is stored again
 * after each write; otherwise the step's own write would look like a teleport at the next one.
 */
#include "engine/physics/detail/FakeMotion.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine::detail {

void PoseWriter::Write(Transform& t, const Vector3& position, const Quaternion& rotation) {
  const Transform* parent = t.parent();
  if (!parent) {
    t.SetLocalPositionAndRotation(position, rotation);
    return;
  }
  // The version catches a parent that is the same but has moved since its inverse was cached.
  if (parent != parent_ || parent->version() != parentVersion_) {
    parent_ = parent;
    parentVersion_ = parent->version();
    inverse_ = parent->worldToLocalMatrix();
    inverseRotation_ = glm::inverse(parent->rotation());
    offsetOnly_ = inverseRotation_ == QuaternionIdentity() && parent->lossyScale() == Vector3(1.0f);
  }
  if (offsetOnly_) {
    // For a parent that only translates, the inverse's last column is minus its position: with the
    // parent at (5, 0, 0), a body at (7, 1, 0) gets the local position (2, 1, 0).
    t.SetLocalPositionAndRotation(position + Vector3(inverse_[3]), rotation);
    return;
  }
  t.SetLocalPositionAndRotation(Vector3(inverse_ * Vector4(position, 1.0f)), inverseRotation_ * rotation);
}

void StepFakeMotion(std::span<FakeMotion> bodies, const Vector3& gravity, float dt, PoseWriter& writer) {
  const Vector3 gravityStep = gravity * dt;
  const size_t count = bodies.size();
  for (size_t i = 0; i < count; ++i) {
    FakeMotion& f = bodies[i];
    // The transforms are scattered over the heap: fetch a few bodies ahead.
    if (i + 8 < count) {
      // A transform spans three cache lines; the step reads and writes all of them.
      const char* ahead = reinterpret_cast<const char*>(bodies[i + 8].transform);
      __builtin_prefetch(ahead, 1);
      __builtin_prefetch(ahead + 64, 1);
      __builtin_prefetch(ahead + 128, 1);
    }
    Transform& t = *f.transform;
    if (t.version() != f.version) {
      // Moved by code since the last step: a teleport that keeps the velocity.
      f.position = t.position();
      f.rotation = glm::normalize(t.rotation());
      f.asleep = false;
      f.sleepTime = 0.0f;
    }
    bool moved = false;
    if (f.pending) {
      BodyRecord& r = *f.record;
      if (r.hasMovePosition) f.position = r.movePosition;
      if (r.hasMoveRotation) f.rotation = r.moveRotation;
      moved = r.hasMovePosition || r.hasMoveRotation;
      if (!f.kinematic) {
        f.velocity += r.linearAcceleration * dt;
        // The inverse inertia is a diagonal in the body's axes, so the torque is turned into them,
        // scaled and turned back.
        Vector3 local = glm::conjugate(f.rotation) * r.torque;
        f.angularVelocity += (f.rotation * (local * r.inverseInertia) + r.angularAcceleration) * dt;
      }
      // Cleared for kinematic bodies too, so a force acts in one step at most and is never saved
      // up.
      r.linearAcceleration = r.torque = r.angularAcceleration = Vector3(0.0f);
      r.hasMovePosition = r.hasMoveRotation = false;
      f.pending = false;
      f.asleep = false;
      f.sleepTime = 0.0f;
    }
    if (f.kinematic || f.asleep) {
      if (moved) {
        writer.Write(t, f.position, f.rotation);
        f.version = t.version();
      }
      continue;
    }
    // Velocity changes before position: from rest, with gravity -10, dt 0.1 and no drag, the first
    // step gives a velocity of -1 and a move of -0.1.
    if (f.useGravity) f.velocity += gravityStep;
    if (f.factorStep != dt) {
      // The step length rarely changes: keep the drag factors, not two divisions a body.
      f.factorStep = dt;
      f.linearFactor = 1.0f / (1.0f + f.drag * dt);
      f.angularFactor = 1.0f / (1.0f + f.angularDrag * dt);
    }
    f.velocity *= f.linearFactor;
    f.angularVelocity *= f.angularFactor;
    float w2 = glm::dot(f.angularVelocity, f.angularVelocity);
    if (w2 > f.maxAngularVelocity * f.maxAngularVelocity) f.angularVelocity *= f.maxAngularVelocity / std::sqrt(w2);
    f.position += f.velocity * dt;
    f.rotation = Spin(f.rotation, f.angularVelocity, dt);
    writer.Write(t, f.position, f.rotation);
    f.version = t.version();
    if (glm::dot(f.velocity, f.velocity) < f.sleepSpeed2 &&
        glm::dot(f.angularVelocity, f.angularVelocity) < f.sleepSpeed2) {
      // One fast step resets the timer, so the body must stay slow for the whole delay in one
      // stretch.
      f.sleepTime += dt;
      if (f.sleepTime >= f.sleepDelay) {
        f.asleep = true;
        f.velocity = f.angularVelocity = Vector3(0.0f);
      }
    } else {
      f.sleepTime = 0.0f;
    }
  }
}

}  // namespace engine::detail
