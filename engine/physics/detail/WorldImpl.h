#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/FakeMotion.h"
#include "engine/physics/detail/PhysicsBackend.h"
#include "engine/physics/detail/Records.h"

namespace engine {
class Collider;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::detail {

// Everything a PhysicsWorld keeps: the registered colliders and bodies, the
// backend objects that stand for them, the fake-motion bodies and the
// contact pairs of the last step.
//
// Registration changes are cheap bookkeeping; the backend hears about them
// at the next commit (before a step, a query, or a read of a body's state),
// so enabling thousands of colliders or removing hundreds of bodies in one
// frame costs one batch.
class WorldImpl {
 public:
  explicit WorldImpl(PhysicsWorld& owner);
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  // --- registration (from the components' OnEnable / OnDisable) ---
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderChanged(Collider& c);
  void ColliderFilterChanged(Collider& c);  // its ignored layers
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodyKindChanged(Rigidbody& rb);      // kinematic switch, continuous collision
  void BodySettingsChanged(Rigidbody& rb);  // mass, drag, gravity, limits
  void FiltersChanged() { filtersDirty_ = true; }

  // --- stepping ---
  void Commit();
  void Sync();
  void Simulate(float dt);

  // --- body state ---
  Vector3 Velocity(BodyRecord& r);
  Vector3 AngularVelocity(BodyRecord& r);
  void SetVelocity(BodyRecord& r, const Vector3& v);
  void SetAngularVelocity(BodyRecord& r, const Vector3& w);
  void GetPose(BodyRecord& r, Vector3& p, Quaternion& q);
  void Teleport(BodyRecord& r, const Vector3* p, const Quaternion* q);
  void Move(BodyRecord& r, const Vector3* p, const Quaternion* q);
  void AddForce(BodyRecord& r, const Vector3& f, ForceMode mode);
  void AddTorque(BodyRecord& r, const Vector3& t, ForceMode mode);
  bool IsSleeping(BodyRecord& r);
  Vector3 InverseInertiaWorld(BodyRecord& r, const Vector3& torque);
  void SetSleeping(BodyRecord& r, bool asleep);

  // --- queries ---
  bool Raycast(const Vector3& origin, const Vector3& dir, float maxDistance, RaycastHit& hit, uint32_t mask,
               bool triggers);
  int RaycastAll(const Vector3& origin, const Vector3& dir, float maxDistance, std::vector<RaycastHit>& hits,
                 uint32_t mask, bool triggers);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& dir, RaycastHit& hit, float maxDistance,
                  uint32_t mask, bool triggers);
  int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, uint32_t mask, bool triggers);

  PhysicsStats Stats();
  double cpuSeconds() const { return cpuSeconds_; }
  void GetColliders(std::vector<Collider*>& out) const;

 private:
  // One contact point of the last step, ordered so that a has the lower id.
  struct Touch {
    uint64_t key = 0;
    uint32_t seq = 0;
    ColliderSlot* a = nullptr;
    ColliderSlot* b = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};  // from b towards a
    float separation = 0.0f;
  };
  // A pair that began touching, waiting to be delivered after the step.
  struct PendingEvent {
    Ref<Collider> a;
    Ref<Collider> b;
    Ref<SceneObject> bodyObjectA;  // set when the body sits on another object
    Ref<SceneObject> bodyObjectB;
    Vector3 velocityA{0.0f};
    Vector3 velocityB{0.0f};
    int contactBegin = 0;
    int contactCount = 0;
    bool trigger = false;
  };

  // registration helpers
  BodyRecord* FindBodyFor(Transform& t) const;
  void Attach(ColliderSlot& s, BodyRecord& r);
  void Detach(ColliderSlot& s);
  void MakeStatic(ColliderSlot& s);
  void RemoveStatic(ColliderSlot& s);
  void QueueStatic(ColliderSlot& s);
  // Structural statics: placed in their chunk at the commit, taken out at once.
  void AddToChunk(ColliderSlot& s);
  void RemoveFromChunk(ColliderSlot& s);
  StructureChunk& ChunkFor(const ColliderSlot& s);
  void UpdateChunkFilter(StructureChunk& c);
  void MarkDirty(BodyRecord& r);
  void Ensure(BodyRecord& r) {
    if (r.dirty) Commit();
  }
  void FreeDead();

  // representation changes
  void Rebuild(BodyRecord& r);
  void CaptureState(BodyRecord& r, Vector3& p, Quaternion& q, Vector3& v, Vector3& w);
  void DropRepresentation(BodyRecord& r);
  void AddFake(BodyRecord& r, const Vector3& p, const Quaternion& q, const Vector3& v, const Vector3& w);
  void RemoveFake(BodyRecord& r);
  void RemoveSimulated(BodyRecord& r);
  void SetFollowed(BodyRecord& r, bool followed);
  FakeMotion* Fake(BodyRecord& r) { return r.fakeIndex >= 0 ? &fake_[static_cast<size_t>(r.fakeIndex)] : nullptr; }

  // geometry and filters
  void ComputeStaticShape(ColliderSlot& s);
  void ComputeAttachedShape(ColliderSlot& s, BodyRecord& r);
  ShapeDesc DescOf(const ColliderSlot& s, bool local) const;
  // The layers the collider collides with: the matrix's row less its own exceptions.
  uint32_t CollisionMaskOf(const ColliderSlot& s) const;
  void UpdateStaticFilter(ColliderSlot& s, bool force);
  void UpdateBodyFilters(BodyRecord& r, bool force);
  void ApplySleepThresholds(BodyRecord& r);
  void RefreshAllFilters();
  Primitive WorldShape(const ColliderSlot& s);
  void BodyPose(BodyRecord& r, Vector3& p, Quaternion& q);

  // sync and stepping
  void PrepareQuery();
  void SyncStatic(ColliderSlot& s);
  void SyncBody(BodyRecord& r);
  // The body shrank by less than its shape step since its shape was made.
  bool ShrinkWithinStep(BodyRecord& r, const Vector3& scale);
  void SyncFollowers(BodyRecord& r);
  void IntegrateSimulated(float dt);
  void WriteBackSimulated();

  // contacts
  void CollectContacts();
  void BuildEvent(const Touch* begin, const Touch* end);
  void DispatchEvents();
  bool HasHandler(const ColliderSlot& s, uint32_t bit) const;
  void Deliver(Collider& receiver, SceneObject* bodyObject, uint32_t bit, const PendingEvent& e, bool sideA);
  ColliderSlot* SlotOf(void* user, int child) const;

  // queries
  // The region of the query being run, for finding the children of the
  // structure chunks among its candidates.
  struct QueryRegion {
    Vector3 from{0.0f};
    Vector3 to{0.0f};
    Vector3 pad{0.0f};
    bool ray = false;  // the segment from..to swept by pad; else the box from..to
  };
  template <class Visit>
  void ForEachCandidateSlot(Visit&& visit, uint32_t mask, bool triggers, const QueryRegion& region);
  static void CollectCandidate(void* self, void* user);
  static void CollectChild(void* self, int child);

  PhysicsWorld& owner_;
  PhysicsBackend backend_;
  std::vector<ColliderSlot*> statics_;  // the static colliders that are not structural
  std::vector<StructureChunk*> chunks_;
  std::unordered_multimap<uint64_t, StructureChunk*> chunkByKey_;
  std::vector<StructureChunk*> changedChunks_;
  int structuralStatics_ = 0;  // registered, in a chunk or waiting for one
  std::vector<ColliderSlot*> pendingStatics_;
  std::vector<BodyRecord*> bodies_;
  std::vector<BodyRecord*> simulated_;
  std::vector<BodyRecord*> followed_;
  std::vector<BodyRecord*> dirtyBodies_;
  std::vector<ColliderSlot*> deadSlots_;
  std::vector<BodyRecord*> deadBodies_;
  std::vector<FakeMotion> fake_;
  std::vector<ShapeDesc> descScratch_;
  std::vector<ProxyUser*> candidates_;
  std::vector<int> childScratch_;
  std::vector<Touch> touches_;
  std::vector<uint64_t> touching_;
  std::vector<uint64_t> touchingNext_;
  std::vector<PendingEvent> events_;
  std::vector<ContactPoint> eventContacts_;
  Collision collision_;
  PoseWriter writer_;
  uint32_t nextColliderId_ = 1;
  double cpuSeconds_ = 0.0;
  int timing_ = 0;  // open CpuTimer scopes
  bool filtersDirty_ = false;
  bool aabbsStale_ = false;
  bool stepping_ = false;
};

}  // namespace engine::detail
