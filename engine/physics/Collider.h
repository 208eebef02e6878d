#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/MathTypes.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderSlot;
class WorldImpl;
}  // namespace detail

// Base of BoxCollider and SphereCollider. An enabled collider on an active
// object takes part in contacts and queries; a disabled one is not in the
// physics world at all and costs nothing. Colliders of an object (and of its
// children) that has a Rigidbody move with that body as one compound;
// colliders without a body are static and follow their transform.
// The collider's layer is its object's layer. Changes take effect at the
// next step or query. Which body a collider belongs to is settled when it
// (or the body) is enabled: re-parent a collider with it switched off.
class Collider : public Component {
 public:
  enum class Kind : uint8_t { Box, Sphere };
  ~Collider() override;

  Kind kind() const { return kind_; }

  // Offset of the shape from the object's origin, in local coordinates.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& c);

  // A trigger reports OnTriggerEnter instead of colliding.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool value);

  // Layers this collider does not collide with, on top of the layer matrix
  // (bit i = layer i); queries still see it. For a collider that another of
  // its object wholly encloses for those layers, or one that must pass
  // through some layers while its object's other colliders do not.
  uint32_t ignoredLayers() const { return ignoredLayers_; }
  void SetIgnoredLayers(uint32_t mask);

  // A structural collider is part of a large static structure that stands
  // still while the collider is enabled, such as the voxels of a standing
  // model. Without a body it is held with its structural neighbours as one
  // chunk of the world, so that tens of thousands of them cost the step
  // next to nothing; in exchange its pose and layer are read when it is
  // enabled (or its shape changes) and not watched afterwards: move it or
  // change its layer while it is switched off, or give it a body first.
  // On a collider that moves with a body the flag has no effect.
  bool structural() const { return structural_; }
  void SetStructural(bool value);

  // The live body this collider moves with, or nullptr when static.
  Rigidbody* attachedRigidbody() const;

  // World-space box around the collider, from its current transform.
  Bounds bounds() const;
  // The point of the collider nearest to `worldPoint` (the point itself when inside).
  Vector3 ClosestPoint(const Vector3& worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  explicit Collider(Kind kind) : kind_(kind) {}
  // Subclasses call this when their size changes.
  void ShapeChanged();

 private:
  friend class detail::WorldImpl;
  friend class PhysicsWorld;

  Vector3 center_{0.0f};
  detail::ColliderSlot* slot_ = nullptr;  // set while registered with a world
  PhysicsWorld* world_ = nullptr;
  uint32_t ignoredLayers_ = 0;
  Kind kind_;
  bool isTrigger_ = false;
  bool structural_ = false;
};

}  // namespace engine
