/*
 * Reads and changes the motion of a single registered body on behalf of its component. A built
 * body lives either in the backend or in the fake motion list, so the methods try the backend
 * first, then the fake entry. The entry points call Ensure before that lookup, unless the body is
 * still unbuilt and its component fields can serve. Continuous forces and moves wait in the record
 * for the next step, while impulses and velocity changes go through the velocity setters. A
 * kinematic body ignores velocities, forces and torques.
 */
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {

// A body added since the last commit has no representation yet. What is
// done to it meanwhile waits in its component and record and is applied
// when the commit builds it, so that a blast that makes hundreds of bodies
// commits once, not once for each.
bool Unbuilt(const BodyRecord& r) {
  // Dirty alone is not enough: a body waiting for a rebuild may still have its old representation,
  // which holds the real velocity until the commit.
  return r.dirty && !r.backend && r.fakeIndex < 0;
}

}  // namespace

Vector3 WorldImpl::Velocity(BodyRecord& r) {
  if (Unbuilt(r)) return r.rb->velocity_;
  Ensure(r);
  if (r.backend) return backend_.LinearVelocity(r.backend);
  if (FakeMotion* f = Fake(r)) return f->velocity;
  return r.rb->velocity_;
}

Vector3 WorldImpl::AngularVelocity(BodyRecord& r) {
  // A waiting torque impulse needs the inertia the commit works out.
  if (Unbuilt(r) && r.torqueImpulse == Vector3(0.0f)) return r.rb->angularVelocity_;
  Ensure(r);
  if (r.backend) return backend_.AngularVelocity(r.backend);
  if (FakeMotion* f = Fake(r)) return f->angularVelocity;
  return r.rb->angularVelocity_;
}

void WorldImpl::SetVelocity(BodyRecord& r, const Vector3& v) {
  if (r.rb->isKinematic_) return;
  if (Unbuilt(r)) {
    r.rb->velocity_ = v;
    return;
  }
  Ensure(r);
  if (r.backend) {
    backend_.SetLinearVelocity(r.backend, v);
    backend_.Activate(r.backend);
  } else if (FakeMotion* f = Fake(r)) {
    f->velocity = v;
    f->asleep = false;
    f->sleepTime = 0.0f;
  }
}

void WorldImpl::SetAngularVelocity(BodyRecord& r, const Vector3& w) {
  if (r.rb->isKinematic_) return;
  if (Unbuilt(r)) {
    r.rb->angularVelocity_ = w;
    // An absolute spin overrides what came before, so a waiting impulse must go too, or Rebuild
    // would add it on top.
    r.torqueImpulse = Vector3(0.0f);
    return;
  }
  Ensure(r);
  if (r.backend) {
    backend_.SetAngularVelocity(r.backend, w);
    backend_.Activate(r.backend);
  } else if (FakeMotion* f = Fake(r)) {
    f->angularVelocity = w;
    f->asleep = false;
    f->sleepTime = 0.0f;
  }
}

void WorldImpl::GetPose(BodyRecord& r, Vector3& p, Quaternion& q) {
  // Unbuilt, it stands where its transform is.
  if (!Unbuilt(r)) Ensure(r);
  FakeMotion* f = Fake(r);
  // A fake body is tracked by the version in its FakeMotion: Teleport updates only that one, not
  // the record's.
  uint32_t known = f ? f->version : r.version;
  if (r.transform->version() != known) {
    // Moved by code since the last exchange: the transform is newer.
    p = r.transform->position();
    q = r.transform->rotation();
    return;
  }
  BodyPose(r, p, q);
}

void WorldImpl::Teleport(BodyRecord& r, const Vector3* position, const Quaternion* rotation) {
  Ensure(r);
  Vector3 p;
  Quaternion q;
  GetPose(r, p, q);
  if (position) p = *position;
  if (rotation) q = *rotation;
  r.transform->SetPositionAndRotation(p, q);
  // Taken after the write, so later comparisons see a known version and do not treat this as
  // another move by code.
  uint32_t v = r.transform->version();
  if (r.backend) {
    r.position = p;
    r.rotation = q;
    r.version = v;
    backend_.SetPose(r.backend, p, q, PhysicsBackend::PoseMode::Teleport);
  } else if (FakeMotion* f = Fake(r)) {
    f->position = p;
    f->rotation = q;
    f->version = v;
    f->asleep = false;
    f->sleepTime = 0.0f;
  }
}

void WorldImpl::Move(BodyRecord& r, const Vector3* position, const Quaternion* rotation) {
  Ensure(r);
  if (position) {
    r.movePosition = *position;
    r.hasMovePosition = true;
  }
  if (rotation) {
    r.moveRotation = glm::normalize(*rotation);
    r.hasMoveRotation = true;
  }
  if (r.backend)
    backend_.Activate(r.backend);
  else if (FakeMotion* f = Fake(r))
    f->pending = true;
}

Vector3 WorldImpl::InverseInertiaWorld(BodyRecord& r, const Vector3& torque) {
  if (r.backend) return backend_.ApplyInverseInertia(r.backend, torque);
  Vector3 p;
  Quaternion q;
  BodyPose(r, p, q);
  // Turned into the body's frame, scaled along its axes and turned back. A fake body of mass 2 has
  // 0.5 on each axis, so a torque impulse of (0, 4, 0) gives (0, 2, 0) whatever its rotation.
  return q * ((glm::conjugate(q) * torque) * r.inverseInertia);
}

void WorldImpl::AddForce(BodyRecord& r, const Vector3& force, ForceMode mode) {
  if (!Unbuilt(r)) Ensure(r);
  const Rigidbody& rb = *r.rb;
  if (rb.isKinematic_) return;
  // The floor keeps a zero mass from dividing by zero. With mass 2 and a force of 10, Force stores
  // an acceleration of 5, which a step of 0.02 s turns into 0.1 of speed, while Impulse adds 5 at
  // once.
  float inverseMass = 1.0f / std::max(rb.mass_, 1e-6f);
  switch (mode) {
    case ForceMode::Force:
      r.linearAcceleration += force * inverseMass;
      break;
    case ForceMode::Acceleration:
      r.linearAcceleration += force;
      break;
    case ForceMode::Impulse:
      SetVelocity(r, Velocity(r) + force * inverseMass);
      return;
    case ForceMode::VelocityChange:
      SetVelocity(r, Velocity(r) + force);
      return;
  }
  if (r.backend)
    backend_.Activate(r.backend);
  else if (FakeMotion* f = Fake(r))
    f->pending = true;
}

void WorldImpl::AddTorque(BodyRecord& r, const Vector3& torque, ForceMode mode) {
  if (r.rb->isKinematic_) return;
  if (Unbuilt(r)) {
    if (mode == ForceMode::Impulse) {
      r.torqueImpulse += torque;
      return;
    }
  } else {
    Ensure(r);
  }
  switch (mode) {
    case ForceMode::Force:
      r.torque += torque;
      break;
    case ForceMode::Acceleration:
      r.angularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      SetAngularVelocity(r, AngularVelocity(r) + InverseInertiaWorld(r, torque));
      return;
    case ForceMode::VelocityChange:
      // While a torque impulse waits, AngularVelocity builds the body first, so the impulse is
      // counted in the sum and not wiped by the setter.
      SetAngularVelocity(r, AngularVelocity(r) + torque);
      return;
  }
  if (r.backend)
    backend_.Activate(r.backend);
  else if (FakeMotion* f = Fake(r))
    f->pending = true;
}

bool WorldImpl::IsSleeping(BodyRecord& r) {
  if (Unbuilt(r)) return false;
  Ensure(r);
  if (r.backend) return r.rb->isKinematic_ ? false : !backend_.IsActive(r.backend);
  if (FakeMotion* f = Fake(r)) return f->asleep;
  return false;
}

void WorldImpl::SetSleeping(BodyRecord& r, bool asleep) {
  Ensure(r);
  if (r.backend) {
    if (asleep)
      backend_.Sleep(r.backend);
    else
      backend_.Activate(r.backend);
  } else if (FakeMotion* f = Fake(r)) {
    f->asleep = asleep && !f->kinematic;
    f->sleepTime = 0.0f;
    // Falling asleep drops the remaining motion, so a later wake starts from rest; a wake leaves
    // the velocities as they are.
    if (f->asleep) f->velocity = f->angularVelocity = Vector3(0.0f);
  }
}

}  // namespace engine::detail
