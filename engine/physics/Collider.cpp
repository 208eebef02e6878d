/*
 * Ties a collider to the physics world: enabling registers it with the runtime's world, disabling
 * or destroying takes it out. Setters drop a value equal to the current one; a real change is
 * stored and passed on only while the collider has a world.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ColliderShape.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

Collider::~Collider() {
  // A collider destroyed while still registered must leave first, or the world would keep a
  // dangling pointer.
  if (world_) world_->impl_->RemoveCollider(*this);
}

void Collider::OnEnable() {
  PhysicsWorld::Of(runtime()).impl_->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->impl_->RemoveCollider(*this);
}

void Collider::SetCenter(const Vector3& c) {
  if (center_ == c) return;
  center_ = c;
  ShapeChanged();
}

void Collider::SetTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::SetStructural(bool value) {
  if (structural_ == value) return;
  structural_ = value;
  ShapeChanged();
}

void Collider::SetIgnoredLayers(uint32_t mask) {
  if (ignoredLayers_ == mask) return;
  ignoredLayers_ = mask;
  if (world_) world_->impl_->ColliderFilterChanged(*this);
}

void Collider::ShapeChanged() {
  if (world_) world_->impl_->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // No slot means not registered, so a disabled collider gives nullptr even when its object has a
  // Rigidbody.
  return slot_ && slot_->body ? slot_->body->rb : nullptr;
}

Bounds Collider::bounds() const {
  return detail::PrimitiveBounds(detail::WorldShapeOf(*this));
}

Vector3 Collider::ClosestPoint(const Vector3& worldPoint) const {
  return detail::ClosestPointOnPrimitive(detail::WorldShapeOf(*this), worldPoint);
}

}  // namespace engine
