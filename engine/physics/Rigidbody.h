#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
class WorldImpl;
}  // namespace detail

// Puts its object under the physics world's control. The body's colliders
// (on its object and on children without a body of their own) form one
// compound. A body whose colliders are all disabled collides with nothing:
// it is integrated cheaply outside the collision pipeline (gravity, drag,
// spin), which is how falling debris costs no contact work.
//
// Drag follows v' = v / (1 + drag * dt) each step; angular velocity is
// clamped to maxAngularVelocity. The centre of mass is the object's origin.
// A body with no enabled collider uses an inertia of mass * (1, 1, 1).
// Transform changes made by code are picked up before the next step
// (a teleport that keeps the velocity); after a step the world writes each
// moving body's pose back into its transform.
class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float value);
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  // A kinematic body is moved by code only (MovePosition / its transform)
  // and pushes dynamic bodies without being pushed.
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool value);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float value);
  // Mass-normalised kinetic energy below which a body may fall asleep.
  float sleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float value);
  // Seconds below the threshold before it sleeps: 0 .. 2 (the default).
  // Short-lived debris settles and rests long before two seconds are up.
  float sleepDelay() const { return sleepDelay_; }
  void SetSleepDelay(float value);
  // Sweeps fast motion so that a small fast body cannot pass through thin
  // colliders between two steps; costs a sweep per fast step.
  bool continuousCollision() const { return continuousCollision_; }
  void SetContinuousCollision(bool value);
  // How far the object may shrink, as a fraction of the scale its shape was
  // first made for, from the size it was last made for, before the shape follows. 0 (the default): the shape
  // follows every change, which wakes the body, so an object that shrinks
  // a little every frame could never fall asleep. In steps, the body is
  // lowered by what its underside rose, so that it stays on what it rests
  // on, asleep or at rest as it was. A shape that grows follows at once.
  float shapeScaleStep() const { return shapeScaleStep_; }
  void SetShapeScaleStep(float value) { shapeScaleStep_ = value; }

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vector3& w);

  // The body's pose as the physics world sees it.
  Vector3 position() const;
  Quaternion rotation() const;
  // Teleports at once (transform included), keeping the velocity.
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  // Moves the body to the pose during the next step; a kinematic body
  // sweeps there and pushes what is in the way. The transform follows
  // after that step.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);
  // Velocity of the body at a world point (linear + angular contribution).
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // Contacts between this body's solid colliders and colliders on `layer`
  // are ignored for this body alone; the world's layer matrix and every
  // other body are untouched. Its triggers still report. Lifting the
  // ignore lets the body meet what it already overlaps from the next step.
  void IgnoreLayerCollision(int layer, bool ignore = true);
  bool IsLayerCollisionIgnored(int layer) const { return (ignoredLayers_ >> (layer & 31)) & 1u; }
  uint32_t ignoredLayers() const { return ignoredLayers_; }

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::WorldImpl;
  friend class PhysicsWorld;

  // State kept here while the body is not registered with a world.
  Vector3 velocity_{0.0f};
  Vector3 angularVelocity_{0.0f};
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  float sleepThreshold_ = 0.005f;
  float sleepDelay_ = 2.0f;
  float shapeScaleStep_ = 0.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool continuousCollision_ = false;
  uint32_t ignoredLayers_ = 0;
  detail::BodyRecord* record_ = nullptr;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
