#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "engine/math/MathTypes.h"

namespace engine::detail {

// An object inside the collision pipeline; defined with the backend.
struct BackendObject;
struct BackendState;

enum class BackendMotion : uint8_t {
  Static,     // a collider without a body
  Kinematic,  // a body moved by code
  Dynamic,    // a simulated body
  Follower,   // a trigger riding on a body (moved by us each step)
};

// One primitive, in the object's space for body children.
struct ShapeDesc {
  bool sphere = false;
  Vector3 halfExtents{0.5f};
  float radius = 0.5f;
  Vector3 offset{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  uint32_t group = 1;   // layer bit of the child
  uint32_t mask = ~0u;  // layers it collides with
};

// One contact point of the last step, as the manifolds hold it.
struct RawContact {
  void* userA = nullptr;
  void* userB = nullptr;
  int childA = 0;  // compound child index, 0 for a single shape
  int childB = 0;
  Vector3 pointOnA{0.0f};
  Vector3 pointOnB{0.0f};
  Vector3 normalOnB{0.0f};  // points from B towards A
  float distance = 0.0f;
};

using ObjectVisitor = void (*)(void* context, void* user);
using ChildVisitor = void (*)(void* context, int child);
using ContactVisitor = void (*)(void* context, const RawContact& contact);

// The rigid-body engine behind PhysicsWorld. Its interface holds no
// third-party type. World membership changes are queued and applied by
// Commit(), which takes every leaving object out in one pass over the pair
// cache instead of one pass per object.
class PhysicsBackend {
 public:
  PhysicsBackend();
  ~PhysicsBackend();
  PhysicsBackend(const PhysicsBackend&) = delete;
  PhysicsBackend& operator=(const PhysicsBackend&) = delete;

  // --- objects (created outside the world) ---
  BackendObject* CreateStatic(const ShapeDesc& shape, const Vector3& position, const Quaternion& rotation, bool trigger,
                              void* user);
  BackendObject* CreateFollower(const ShapeDesc& shape, bool trigger, const void* bodyKey, void* user);
  // `compound` keeps the children's offsets; otherwise the single shape sits at the origin.
  BackendObject* CreateBody(std::span<const ShapeDesc> shapes, bool compound, const Vector3& position,
                            const Quaternion& rotation, float mass, bool kinematic, const void* bodyKey, void* user);

  // --- structures: many static primitives as one object ---
  // A static compound at the origin whose children are primitives placed in
  // world space. However many children it has, it is one broadphase entry
  // and one object in the engine's per-object loops; pairs reach its
  // children through the compound's own tree.
  BackendObject* CreateStructure(bool trigger, void* user);
  // Adds a child at the world pose and returns its index (the count before).
  int AddStructureChild(BackendObject* o, const ShapeDesc& shape, const Vector3& p, const Quaternion& q);
  // The last child takes the index of the removed one.
  void RemoveStructureChild(BackendObject* o, int child);
  // After children came or went: the structure's box follows (`shrunk`
  // recomputes it from the children, otherwise it only grew).
  void StructureChanged(BackendObject* o, bool shrunk);
  // The children whose boxes meet the box lo..hi, or (ray) the segment
  // from..to swept by a box of half size `pad`.
  void QueryStructureBox(const BackendObject* o, const Vector3& lo, const Vector3& hi, ChildVisitor visit,
                         void* context) const;
  void QueryStructureRay(const BackendObject* o, const Vector3& from, const Vector3& to, const Vector3& pad,
                         ChildVisitor visit, void* context) const;

  // --- membership (applied by Commit) ---
  void Add(BackendObject* o);
  // Leaves the world at the next Commit and is then freed; never use `o` again.
  void Destroy(BackendObject* o);
  // Leaves and re-enters the world at the next Commit, so that pairs are
  // filtered anew.
  void Refresh(BackendObject* o);
  void Commit();
  bool InWorld(const BackendObject* o) const;

  // --- filtering ---
  void SetFilter(BackendObject* o, uint32_t group, uint32_t mask);
  void SetChildFilter(BackendObject* o, int child, uint32_t group, uint32_t mask);
  uint32_t Group(const BackendObject* o) const;
  uint32_t Mask(const BackendObject* o) const;

  // --- geometry ---
  void SetStaticShape(BackendObject* o, const ShapeDesc& shape);
  // Same children in the same order, new sizes / offsets; mass properties
  // follow. Contact points remember where they lay on the old shape, so a
  // body resting on them after shrinking would hover: `dropContacts` forgets
  // them (a pass over the pairs) and the next step finds the new ones.
  void UpdateBodyShapes(BackendObject* o, std::span<const ShapeDesc> shapes, float mass, bool dropContacts = false);
  // Local inverse inertia of a body (diagonal), for callers integrating themselves.
  Vector3 InverseInertiaLocal(const BackendObject* o) const;

  // --- state ---
  enum class PoseMode { Teleport, KinematicMove };
  void SetPose(BackendObject* o, const Vector3& p, const Quaternion& q, PoseMode mode);
  void GetPose(const BackendObject* o, Vector3& p, Quaternion& q) const;
  Vector3 LinearVelocity(const BackendObject* o) const;
  Vector3 AngularVelocity(const BackendObject* o) const;
  void SetLinearVelocity(BackendObject* o, const Vector3& v);
  void SetAngularVelocity(BackendObject* o, const Vector3& w);
  // World inverse inertia applied to `v`.
  Vector3 ApplyInverseInertia(const BackendObject* o, const Vector3& v) const;
  void SetMass(BackendObject* o, float mass);
  void SetSleepThresholds(BackendObject* o, float linear, float angular);
  // Continuous collision: a fast body sweeps its motion so it cannot pass through thin colliders.
  void SetContinuous(BackendObject* o, bool on);
  bool IsActive(const BackendObject* o) const;
  void Activate(BackendObject* o);
  // Moves a body without waking it or restarting its time at rest.
  void Place(BackendObject* o, const Vector3& p, const Quaternion& q);
  // A body at rest for `delay` seconds sleeps at this step, as it would
  // after kSleepDelay, together with what it touches.
  void HastenSleep(BackendObject* o, float delay);
  void Sleep(BackendObject* o);
  // Velocity update of one step done by the caller (gravity, forces, drag):
  // v' = (v + dv) * linearFactor, w' = clamp((w + dw) * angularFactor, maxAngular).
  // Returns false for a sleeping body, which is left alone.
  bool Integrate(BackendObject* o, const Vector3& dv, const Vector3& dw, float linearFactor, float angularFactor,
                 float maxAngular, Vector3& velocityBefore);

  // --- stepping ---
  void Step(float dt);
  // Brings the broadphase boxes of moving objects up to date (queries after a step).
  void UpdateAabbs();
  void UpdateAabb(BackendObject* o);
  void ForEachContact(ContactVisitor visit, void* context) const;

  // --- broadphase queries: every object whose box meets the region ---
  void QueryAabb(const Vector3& lo, const Vector3& hi, ObjectVisitor visit, void* context) const;
  // Boxes met by the segment from..to swept by a box of half size `pad`.
  void QueryRay(const Vector3& from, const Vector3& to, const Vector3& pad, ObjectVisitor visit, void* context) const;

  int objectCount() const;
  int pairCount() const;

 private:
  std::unique_ptr<BackendState> state_;
};

}  // namespace engine::detail
