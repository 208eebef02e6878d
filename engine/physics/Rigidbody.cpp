/*
 * Keeps one body's settings and motion and passes them to the physics world it is registered with.
 * Settings live in the component's fields and are announced to the world when they change.
 * Velocity and pose belong to the world's record once there is one; before that, the component's
 * own fields and its transform stand in. OnEnable registers the body, OnDisable or destruction
 * takes it out again, and world_ gates the settings while record_ gates the motion calls.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

Rigidbody::~Rigidbody() {
  if (world_) world_->impl_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Of(runtime()).impl_->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->impl_->RemoveBody(*this);
}

// An unchanged value returns early, so setting it every frame costs the world nothing. The field
// is written before the call because the world is handed only the body and has to read the new
// value from it.
#define KESTRABO_BODY_SETTING(Setter, field, type, changed) \
  void Rigidbody::Setter(type value) {                      \
    if (field == value) return;                             \
    field = value;                                          \
    if (world_) world_->impl_->changed(*this);              \
  }
KESTRABO_BODY_SETTING(SetMass, mass_, float, BodySettingsChanged)
KESTRABO_BODY_SETTING(SetDrag, drag_, float, BodySettingsChanged)
KESTRABO_BODY_SETTING(SetAngularDrag, angularDrag_, float, BodySettingsChanged)
KESTRABO_BODY_SETTING(SetUseGravity, useGravity_, bool, BodySettingsChanged)
KESTRABO_BODY_SETTING(SetMaxAngularVelocity, maxAngularVelocity_, float, BodySettingsChanged)
KESTRABO_BODY_SETTING(SetSleepThreshold, sleepThreshold_, float, BodySettingsChanged)
KESTRABO_BODY_SETTING(SetSleepDelay, sleepDelay_, float, BodySettingsChanged)
KESTRABO_BODY_SETTING(SetKinematic, isKinematic_, bool, BodyKindChanged)
KESTRABO_BODY_SETTING(SetContinuousCollision, continuousCollision_, bool, BodyKindChanged)
#undef KESTRABO_BODY_SETTING

void Rigidbody::IgnoreLayerCollision(int layer, bool ignore) {
  // Masking with 31 keeps the shift within 32 bits: layer 33 selects bit 1, the same as layer 1.
  const uint32_t bit = 1u << (layer & 31);
  const uint32_t next = ignore ? (ignoredLayers_ | bit) : (ignoredLayers_ & ~bit);
  if (next == ignoredLayers_) return;
  ignoredLayers_ = next;
  // The backend's filter reads the mask at every pair test. A rebuild puts
  // the body through the broadphase again, so pairs refused while ignored
  // are made now.
  if (world_ && !ignore) world_->impl_->BodyKindChanged(*this);
}

Vector3 Rigidbody::velocity() const {
  // A record exists only with a world, so testing record_ is enough here and in the methods below.
  return record_ ? world_->impl_->Velocity(*record_) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  if (record_)
    world_->impl_->SetVelocity(*record_, v);
  else
    velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
  return record_ ? world_->impl_->AngularVelocity(*record_) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (record_)
    world_->impl_->SetAngularVelocity(*record_, w);
  else
    angularVelocity_ = w;
}

Vector3 Rigidbody::position() const {
  if (!record_) return transform().position();
  Vector3 p;
  Quaternion q;
  world_->impl_->GetPose(*record_, p, q);
  return p;
}

Quaternion Rigidbody::rotation() const {
  if (!record_) return transform().rotation();
  Vector3 p;
  Quaternion q;
  world_->impl_->GetPose(*record_, p, q);
  return q;
}

void Rigidbody::SetPosition(const Vector3& p) {
  if (record_)
    world_->impl_->Teleport(*record_, &p, nullptr);
  else
    transform().SetPosition(p);
}

void Rigidbody::SetRotation(const Quaternion& q) {
  if (record_)
    world_->impl_->Teleport(*record_, nullptr, &q);
  else
    transform().SetRotation(q);
}

void Rigidbody::MovePosition(const Vector3& p) {
  // Without a record no step will carry out the move, so the transform is set at once.
  if (record_)
    world_->impl_->Move(*record_, &p, nullptr);
  else
    transform().SetPosition(p);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (record_)
    world_->impl_->Move(*record_, nullptr, &q);
  else
    transform().SetRotation(q);
}

// Without a record the force is dropped, not kept for later.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (record_) world_->impl_->AddForce(*record_, force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (record_) world_->impl_->AddTorque(*record_, torque, mode);
}

// A force off the centre equals the same force at the centre plus the torque r x F. A force of (0,
// 10, 0) applied 2 units along +x from the position adds a torque of (0, 0, 20).
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
  if (!record_) return;
  world_->impl_->AddForce(*record_, force, mode);
  world_->impl_->AddTorque(*record_, glm::cross(worldPosition - position(), force), mode);
}

// With velocity (1, 0, 0), spin (0, 0, 2) and a point 3 units along +x, the result is (1, 6, 0).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  return velocity() + glm::cross(angularVelocity(), worldPoint - position());
}

bool Rigidbody::IsSleeping() const {
  return record_ && world_->impl_->IsSleeping(*record_);
}

void Rigidbody::Sleep() {
  if (record_) world_->impl_->SetSleeping(*record_, true);
}

void Rigidbody::WakeUp() {
  if (record_) world_->impl_->SetSleeping(*record_, false);
}

}  // namespace engine
