/*
 * Keeps the physics backend in step with the scene. Registration and change calls edit the records
 * and queue the costly building; Commit later makes the backend objects, bodies before statics,
 * and frees dead records. Sync commits, then carries transform, scale and layer changes into the
 * backend, and Simulate runs it before integrating, stepping, writing poses back and dispatching
 * contacts. A body with solids is simulated by the backend, one without is a fake motion.
 * Transform versions tell moves by code from poses written here, so a write must be followed by
 * storing the new version.
 */
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ColliderShape.h"
#include "engine/physics/detail/CpuTimer.h"

namespace engine::detail {

namespace {

// Dead records are freed in bulk once this many wait for a commit.
constexpr size_t kCompactThreshold = 4096;

// Items carry their own place in the list, so they can leave it without a search. Adding one twice
// through the same index field would lose its first place.
template <class T>
void IndexedAdd(std::vector<T*>& list, T& item, int T::*index) {
  item.*index = static_cast<int>(list.size());
  list.push_back(&item);
}

// The last item fills the gap, so the list stays dense but its order changes, and a loop over it
// must not remove as it goes. From [A, B, C, D], removing B leaves [A, D, C] with D at index 1.
// The index is reset at the end, which also makes it right when the item was the last one.
template <class T>
void IndexedRemove(std::vector<T*>& list, T& item, int T::*index) {
  int i = item.*index;
  assert(i >= 0 && list[static_cast<size_t>(i)] == &item);
  T* last = list.back();
  list[static_cast<size_t>(i)] = last;
  last->*index = i;
  list.pop_back();
  item.*index = -1;
}

bool SamePose(const Vector3& p0, const Quaternion& q0, const Vector3& p1, const Quaternion& q1) {
  // Tolerates the rounding of a world pose written into a child transform
  // and read back: a few units in the last place of each component, more
  // than one of the dot product's (a scaled transform's rotation comes
  // back 1.2e-7 off), and less than a tenth of a degree.
  Vector3 d = p0 - p1;
  // The limit on the squared distance puts the cut at 1e-5 units. The absolute value is needed
  // because q and -q are the same rotation.
  return glm::dot(d, d) < 1e-10f && std::abs(glm::dot(q0, q1)) > 1.0f - 5e-7f;
}

bool SameShape(const Primitive& a, const Primitive& b) {
  return a.sphere == b.sphere && a.center == b.center && a.rotation == b.rotation &&
         (a.sphere ? a.radius == b.radius : a.halfExtents == b.halfExtents);
}

bool SameSize(const Primitive& a, const Primitive& b) {
  return a.sphere == b.sphere && (a.sphere ? a.radius == b.radius : a.halfExtents == b.halfExtents);
}

float SleepDelayOf(const Rigidbody& rb) {
  return std::clamp(rb.sleepDelay(), 0.0f, kSleepDelay);
}

// How far the lowest point of a body's solids lies below its origin.
float DepthBelow(const std::vector<ColliderSlot*>& solids, const Quaternion& rotation) {
  // Minus infinity, not zero, because the depth is negative when the whole shape lies above the
  // origin. A sphere of radius 0.5 centred 1 below the origin gives 1.5.
  float depth = -std::numeric_limits<float>::infinity();
  for (const ColliderSlot* s : solids) {
    const Primitive& p = s->shape;
    const float centre = -(rotation * p.center).y;
    if (p.sphere) {
      depth = std::max(depth, centre + p.radius);
      continue;
    }
    // The column of the box's world rotation that maps onto the vertical.
    const glm::mat3 m = glm::mat3_cast(rotation * p.rotation);
    // Half the height of a turned box: each half extent adds the share of its axis that points up
    // or down. A box of half size 1 turned 45 degrees about z gives 0.707 + 0.707, about 1.41.
    depth = std::max(depth, centre + std::abs(m[0].y) * p.halfExtents.x + std::abs(m[1].y) * p.halfExtents.y +
                                std::abs(m[2].y) * p.halfExtents.z);
  }
  return depth;
}

bool AtOrigin(const Primitive& p) {
  return p.center == Vector3(0.0f) && p.rotation == QuaternionIdentity();
}

bool Gained(uint32_t before, uint32_t after) {
  return (after & ~before) != 0;
}

// Structural colliders share a chunk when their centres lie in the same
// cube and they collide alike.
uint64_t ChunkKey(const Vector3& center, float edge, int layer, bool trigger) {
  auto cell = [&](float v) {
    // Rounding down keeps cells equal in size on both sides of zero: with an edge of 16, 35 falls
    // in cell 2 and -0.5 in cell -1, stored as 0xFFFF. Cells beyond the 16-bit range share the
    // outermost one, so a chunk far away can span more than one cube.
    const float c = std::floor(v / edge);
    return static_cast<uint64_t>(static_cast<int64_t>(std::clamp(c, -32768.0f, 32767.0f)) & 0xFFFF);
  };
  const uint64_t place = cell(center.x) | (cell(center.y) << 16) | (cell(center.z) << 32);
  // Three 16-bit cells fill the low 48 bits; the layer in five bits, with the trigger flag above
  // it, goes on top. Layer 3 as a trigger gives 35.
  const uint64_t filter = static_cast<uint64_t>(layer & 31) | (trigger ? 32u : 0u);
  return place | (filter << 48);
}

}  // namespace

WorldImpl::WorldImpl(PhysicsWorld& owner) : owner_(owner) {}

// Slots still alive join the ones already on the dead list, so a single loop frees them all. Each
// must be collected exactly once, or it would be deleted twice.
WorldImpl::~WorldImpl() {
  // The components outlive the world here: they keep their state and forget it.
  for (BodyRecord* r : bodies_) {
    Vector3 p, v, w;
    Quaternion q;
    CaptureState(*r, p, q, v, w);
    r->rb->velocity_ = v;
    r->rb->angularVelocity_ = w;
    r->rb->record_ = nullptr;
    r->rb->world_ = nullptr;
    for (ColliderSlot* s : r->solids) deadSlots_.push_back(s);
    for (ColliderSlot* s : r->triggers) deadSlots_.push_back(s);
    deadBodies_.push_back(r);
  }
  for (ColliderSlot* s : statics_) deadSlots_.push_back(s);
  for (StructureChunk* c : chunks_) {
    for (ColliderSlot* s : c->children) deadSlots_.push_back(s);
    delete c;
  }
  // Structural statics waiting for a chunk are on no other list.
  for (ColliderSlot* s : pendingStatics_)
    if (!s->dead && s->structural && !s->body && !s->chunk) deadSlots_.push_back(s);
  for (ColliderSlot* s : deadSlots_) {
    // Only a live slot may touch its collider: RemoveCollider has already cut the link of a dead
    // one, and the component may be gone since.
    if (!s->dead) {
      s->collider->slot_ = nullptr;
      s->collider->world_ = nullptr;
    }
    delete s;
  }
  for (BodyRecord* r : deadBodies_) delete r;
}

// ---------------------------------------------------------------- registration

BodyRecord* WorldImpl::FindBodyFor(Transform& t) const {
  // Starts at the object itself, so the nearest body wins. A Rigidbody without a record, or one in
  // another world, is passed over and the search goes on upwards.
  for (Transform* x = &t; x; x = x->parent()) {
    if (Rigidbody* rb = x->gameObject().GetComponent<Rigidbody>())
      if (rb->record_ && rb->world_ == &owner_) return rb->record_;
  }
  return nullptr;
}

void WorldImpl::MarkDirty(BodyRecord& r) {
  // The two flags differ: dirty asks for a rebuild, queued says that the record is on the list,
  // which keeps it from being listed twice however many changes come before the commit.
  r.dirty = true;
  if (!r.queued) {
    r.queued = true;
    dirtyBodies_.push_back(&r);
  }
}

void WorldImpl::Attach(ColliderSlot& s, BodyRecord& r) {
  s.body = &r;
  (s.trigger ? r.triggers : r.solids).push_back(&s);
  MarkDirty(r);
}

// Looks in the list that s.trigger names, so a changed trigger flag may be stored only after this,
// as ColliderChanged does. A solid has no backend object of its own; the body's shape loses it at
// the rebuild.
void WorldImpl::Detach(ColliderSlot& s) {
  BodyRecord& r = *s.body;
  auto& list = s.trigger ? r.triggers : r.solids;
  list.erase(std::find(list.begin(), list.end(), &s));
  if (s.backend) backend_.Destroy(s.backend);
  s.backend = nullptr;
  s.body = nullptr;
  MarkDirty(r);
}

void WorldImpl::MakeStatic(ColliderSlot& s) {
  s.body = nullptr;
  s.version = ~0u;
  // Copied from the collider here, because RemoveStatic must later undo what is done at this
  // point, whatever the collider says by then. A structural slot is on no list but pendingStatics_
  // until the commit finds it a chunk.
  s.structural = s.collider->structural_;
  if (s.structural)
    ++structuralStatics_;
  else
    IndexedAdd(statics_, s, &ColliderSlot::staticIndex);
  QueueStatic(s);
}

void WorldImpl::QueueStatic(ColliderSlot& s) {
  if (!s.queued) {
    s.queued = true;
    pendingStatics_.push_back(&s);
  }
}

// An entry in pendingStatics_ is left in place: Commit passes over it if the slot is dead or on a
// body, and a slot made static again reuses it, since its queued flag is still set.
void WorldImpl::RemoveStatic(ColliderSlot& s) {
  if (s.structural) {
    --structuralStatics_;
    if (s.chunk) RemoveFromChunk(s);
    return;
  }
  IndexedRemove(statics_, s, &ColliderSlot::staticIndex);
  if (s.backend) backend_.Destroy(s.backend);
  s.backend = nullptr;
}

// Finds the chunk by the world centre of the shape, so Commit computes the shape first. Several
// chunks may have the same key and differ in ignored layers, hence the scan; without a match a
// new, empty chunk is added to the backend.
StructureChunk& WorldImpl::ChunkFor(const ColliderSlot& s) {
  const uint32_t ignored = s.collider->ignoredLayers_;
  const float edge = owner_.structureChunkSize > 0.0f ? owner_.structureChunkSize : 1.0f;
  const uint64_t key = ChunkKey(s.shape.center, edge, s.layer, s.trigger);
  // Colliders with layers of their own to ignore are rare: they share the key.
  auto [begin, end] = chunkByKey_.equal_range(key);
  for (auto it = begin; it != end; ++it)
    if (it->second->ignoredLayers == ignored) return *it->second;
  auto* c = new StructureChunk();
  c->key = key;
  c->layer = s.layer;
  c->trigger = s.trigger;
  c->ignoredLayers = ignored;
  c->backend = backend_.CreateStructure(s.trigger, c);
  backend_.SetFilter(c->backend, LayerBit(s.layer), CollisionMaskOf(s));
  backend_.Add(c->backend);
  chunkByKey_.emplace(key, c);
  IndexedAdd(chunks_, *c, &StructureChunk::index);
  return *c;
}

void WorldImpl::AddToChunk(ColliderSlot& s) {
  StructureChunk& c = ChunkFor(s);
  s.chunk = &c;
  // The child index given by the backend has to equal the slot's place in children, since SlotOf
  // looks contacts up by it.
  s.child = backend_.AddStructureChild(c.backend, DescOf(s, false), s.shape.center, s.shape.rotation);
  assert(static_cast<size_t>(s.child) == c.children.size());
  c.children.push_back(&s);
  if (!c.changed) changedChunks_.push_back(&c);
  c.changed = true;
}

void WorldImpl::RemoveFromChunk(ColliderSlot& s) {
  StructureChunk& c = *s.chunk;
  const auto i = static_cast<size_t>(s.child);
  assert(i < c.children.size() && c.children[i] == &s);
  backend_.RemoveStructureChild(c.backend, s.child);
  // The backend moved its last child into the gap: so does the chunk.
  ColliderSlot* last = c.children.back();
  c.children[i] = last;
  last->child = static_cast<int>(i);
  c.children.pop_back();
  s.chunk = nullptr;
  s.child = -1;
  if (!c.changed) changedChunks_.push_back(&c);
  c.changed = true;
  c.shrunk = true;
}

void WorldImpl::AddCollider(Collider& c) {
  auto* s = new ColliderSlot();
  s->collider = &c;
  s->object = &c.gameObject();
  s->transform = &c.transform();
  // A fresh id makes a collider that was switched off and on again form new pairs, so touching it
  // gives a new enter event.
  s->id = nextColliderId_++;
  s->trigger = c.isTrigger();
  s->structural = c.structural_;
  s->layer = s->object->layer();
  c.slot_ = s;
  c.world_ = &owner_;
  if (BodyRecord* r = FindBodyFor(*s->transform))
    Attach(*s, *r);
  else
    MakeStatic(*s);
}

void WorldImpl::RemoveCollider(Collider& c) {
  ColliderSlot* s = c.slot_;
  c.slot_ = nullptr;
  c.world_ = nullptr;
  if (!s) return;
  if (s->body)
    Detach(*s);
  else
    RemoveStatic(*s);
  // Not deleted yet, as pendingStatics_ may still point at it. FreeDead runs at the next commit,
  // or here once more than 4096 wait, so colliders that come and go without a commit cannot pile
  // up without end.
  s->dead = true;
  deadSlots_.push_back(s);
  if (deadSlots_.size() > kCompactThreshold) FreeDead();
}

void WorldImpl::ColliderChanged(Collider& c) {
  ColliderSlot* s = c.slot_;
  if (!s) return;
  bool trigger = c.isTrigger();
  if (s->body) {
    BodyRecord& r = *s->body;
    if (trigger != s->trigger) {
      Detach(*s);
      s->trigger = trigger;
      Attach(*s, r);
    }
    s->structural = c.structural_;
    MarkDirty(r);
    return;
  }
  if (s->structural || c.structural_) {
    // Into a chunk, out of one, or to another child of it: again at the commit.
    RemoveStatic(*s);
    s->trigger = trigger;
    MakeStatic(*s);
    return;
  }
  if (trigger != s->trigger) {
    s->trigger = trigger;
    if (s->backend) backend_.Destroy(s->backend);
    s->backend = nullptr;
    if (!s->queued) {
      s->queued = true;
      pendingStatics_.push_back(s);
    }
  }
  s->version = ~0u;  // size or centre: recomputed at the next sync
}

void WorldImpl::ColliderFilterChanged(Collider& c) {
  ColliderSlot* s = c.slot_;
  if (!s) return;
  // A solid shares the filter merged from all solids of its body; a trigger or a plain static has
  // an object of its own to update.
  if (s->body && !s->trigger) {
    UpdateBodyFilters(*s->body, false);
  } else if (!s->body && s->structural) {
    // Chunks are made per filter: it moves to another.
    RemoveStatic(*s);
    MakeStatic(*s);
  } else {
    UpdateStaticFilter(*s, true);
  }  // no other side gains: it must meet the broadphase again
}

void WorldImpl::AddBody(Rigidbody& rb) {
  auto* r = new BodyRecord();
  r->rb = &rb;
  r->object = &rb.gameObject();
  r->transform = &rb.transform();
  // Set before the search below: FindBodyFor accepts only a body with a record in this world.
  rb.record_ = r;
  rb.world_ = &owner_;
  IndexedAdd(bodies_, *r, &BodyRecord::bodyIndex);
  MarkDirty(*r);
  // Colliders below now move with this body, unless a nearer body holds them.
  std::vector<Collider*> found;
  rb.gameObject().GetComponentsInChildren<Collider>(found);
  for (Collider* c : found) {
    ColliderSlot* s = c->slot_;
    if (!s || s->body == r || FindBodyFor(*s->transform) != r) continue;
    if (s->body)
      Detach(*s);
    else
      RemoveStatic(*s);
    Attach(*s, *r);
  }
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
  BodyRecord* r = rb.record_;
  if (!r) return;
  // The component keeps its velocity, so a re-enabled body carries on.
  Vector3 p, v, w;
  Quaternion q;
  CaptureState(*r, p, q, v, w);
  rb.velocity_ = v;
  rb.angularVelocity_ = w;
  // Cleared before the colliders look for a new home, or FindBodyFor would hand them back to this
  // body.
  rb.record_ = nullptr;
  rb.world_ = nullptr;
  DropRepresentation(*r);
  IndexedRemove(bodies_, *r, &BodyRecord::bodyIndex);
  std::vector<ColliderSlot*> orphans;
  orphans.swap(r->solids);
  orphans.insert(orphans.end(), r->triggers.begin(), r->triggers.end());
  r->triggers.clear();
  for (ColliderSlot* s : orphans) {
    if (s->backend) backend_.Destroy(s->backend);
    s->backend = nullptr;
    s->body = nullptr;
    if (BodyRecord* other = FindBodyFor(*s->transform))
      Attach(*s, *other);
    else
      MakeStatic(*s);
  }
  r->dead = true;
  deadBodies_.push_back(r);
  if (deadBodies_.size() > kCompactThreshold) FreeDead();
}

void WorldImpl::BodyKindChanged(Rigidbody& rb) {
  if (rb.record_) MarkDirty(*rb.record_);
}

void WorldImpl::BodySettingsChanged(Rigidbody& rb) {
  BodyRecord* r = rb.record_;
  if (!r || r->dirty) return;  // a rebuild reads the settings anyway
  float sleepSpeed = std::sqrt(2.0f * std::max(rb.sleepThreshold_, 0.0f));
  if (r->backend) {
    backend_.SetMass(r->backend, rb.mass_);
    if (!rb.isKinematic_) r->inverseInertia = backend_.InverseInertiaLocal(r->backend);
    ApplySleepThresholds(*r);
  } else if (FakeMotion* f = Fake(*r)) {
    f->drag = std::max(rb.drag_, 0.0f);
    f->angularDrag = std::max(rb.angularDrag_, 0.0f);
    f->useGravity = rb.useGravity_;
    f->maxAngularVelocity = rb.maxAngularVelocity_;
    f->sleepSpeed2 = sleepSpeed * sleepSpeed;
    f->sleepDelay = SleepDelayOf(rb);
    // No step has length zero, so the drag factors are worked out again at the next one.
    f->factorStep = 0.0f;
    r->inverseInertia = Vector3(1.0f / std::max(rb.mass_, 1e-6f));
  }
}

// Safe at any time outside a step: the backend objects of dead records only
// leave Bullet at the next commit, but every path that reads contacts or
// query results commits first, so no freed record is reached through them.
void WorldImpl::FreeDead() {
  // Both queues hold raw pointers, so the dead leave them before they are deleted.
  std::erase_if(pendingStatics_, [](ColliderSlot* s) { return s->dead; });
  std::erase_if(dirtyBodies_, [](BodyRecord* r) { return r->dead; });
  for (ColliderSlot* s : deadSlots_) delete s;
  for (BodyRecord* r : deadBodies_) delete r;
  deadSlots_.clear();
  deadBodies_.clear();
}

// ---------------------------------------------------------------- representations

void WorldImpl::CaptureState(BodyRecord& r, Vector3& p, Quaternion& q, Vector3& v, Vector3& w) {
  if (r.backend) {
    p = r.position;
    q = r.rotation;
    v = backend_.LinearVelocity(r.backend);
    w = backend_.AngularVelocity(r.backend);
  } else if (FakeMotion* f = Fake(r)) {
    p = f->position;
    q = f->rotation;
    v = f->velocity;
    w = f->angularVelocity;
  } else {
    p = r.transform->position();
    q = r.transform->rotation();
    v = r.rb->velocity_;
    w = r.rb->angularVelocity_;
  }
  // The transform has the last word on the pose if its version is not the one on record; the
  // velocities stay those read above.
  if (r.transform->version() != r.version) {
    p = r.transform->position();
    q = r.transform->rotation();
  }
}

void WorldImpl::RemoveSimulated(BodyRecord& r) {
  backend_.Destroy(r.backend);
  r.backend = nullptr;
  IndexedRemove(simulated_, r, &BodyRecord::simulatedIndex);
}

void WorldImpl::AddFake(BodyRecord& r, const Vector3& p, const Quaternion& q, const Vector3& v, const Vector3& w) {
  const Rigidbody& rb = *r.rb;
  FakeMotion f;
  f.position = p;
  f.rotation = glm::normalize(q);
  f.velocity = rb.isKinematic_ ? Vector3(0.0f) : v;
  f.angularVelocity = rb.isKinematic_ ? Vector3(0.0f) : w;
  f.transform = r.transform;
  f.record = &r;
  f.drag = std::max(rb.drag_, 0.0f);
  f.angularDrag = std::max(rb.angularDrag_, 0.0f);
  f.maxAngularVelocity = rb.maxAngularVelocity_;
  float sleepSpeed2 = 2.0f * std::max(rb.sleepThreshold_, 0.0f);
  f.sleepSpeed2 = sleepSpeed2;
  f.sleepDelay = SleepDelayOf(rb);
  f.version = r.transform->version();
  f.useGravity = rb.useGravity_;
  f.kinematic = rb.isKinematic_;
  // Forces and moves given before the build are still in the record; this mark tells the fake step
  // that they wait there.
  f.pending = r.hasMovePosition || r.hasMoveRotation || r.linearAcceleration != Vector3(0.0f) ||
              r.torque != Vector3(0.0f) || r.angularAcceleration != Vector3(0.0f);
  r.fakeIndex = static_cast<int>(fake_.size());
  fake_.push_back(f);
}

void WorldImpl::RemoveFake(BodyRecord& r) {
  size_t i = static_cast<size_t>(r.fakeIndex);
  if (i + 1 != fake_.size()) {
    // The last entry moves into the gap and its record is told the new index. A FakeMotion pointer
    // taken earlier may now show another body, so only the index is fit to keep.
    fake_[i] = fake_.back();
    fake_[i].record->fakeIndex = static_cast<int>(i);
  }
  fake_.pop_back();
  r.fakeIndex = -1;
}

void WorldImpl::SetFollowed(BodyRecord& r, bool followed) {
  if (followed == (r.followedIndex >= 0)) return;
  if (followed)
    IndexedAdd(followed_, r, &BodyRecord::followedIndex);
  else
    IndexedRemove(followed_, r, &BodyRecord::followedIndex);
}

void WorldImpl::DropRepresentation(BodyRecord& r) {
  if (r.backend) RemoveSimulated(r);
  if (r.fakeIndex >= 0) RemoveFake(r);
  for (ColliderSlot* s : r.triggers) {
    if (s->backend) backend_.Destroy(s->backend);
    s->backend = nullptr;
  }
  SetFollowed(r, false);
}

// The state is captured before the old representation goes and is given to the new one, so a
// rebuild does not interrupt the motion. Shapes come next, because the descriptions are made from
// them, and triggers last, as WorldShape needs the body's new pose to place them.
void WorldImpl::Rebuild(BodyRecord& r) {
  Vector3 p, v, w;
  Quaternion q;
  CaptureState(r, p, q, v, w);
  DropRepresentation(r);
  Rigidbody& rb = *r.rb;
  r.version = r.transform->version();
  r.scale = r.transform->lossyScale();
  r.builtScale = r.scale;
  r.position = p;
  r.rotation = q;
  for (ColliderSlot* s : r.solids) ComputeAttachedShape(*s, r);
  for (ColliderSlot* s : r.triggers) ComputeAttachedShape(*s, r);
  if (!r.solids.empty()) {
    descScratch_.clear();
    for (ColliderSlot* s : r.solids) descScratch_.push_back(DescOf(*s, true));
    // A single shape centred on the body and not turned needs no compound; an offset or turned one
    // does, to carry its local pose.
    bool compound = r.solids.size() > 1 || !AtOrigin(r.solids[0]->shape);
    BackendObject* o = backend_.CreateBody(descScratch_, compound, p, q, rb.mass_, rb.isKinematic_, &r, &r);
    r.backend = o;
    IndexedAdd(simulated_, r, &BodyRecord::simulatedIndex);
    if (!rb.isKinematic_) {
      backend_.SetLinearVelocity(o, v);
      backend_.SetAngularVelocity(o, w);
      r.inverseInertia = backend_.InverseInertiaLocal(o);
    } else {
      r.inverseInertia = Vector3(0.0f);
    }
    ApplySleepThresholds(r);
    backend_.SetContinuous(o, rb.continuousCollision_);
    // Forced, and done before the body is added, so its first pairs are made with the right
    // filter.
    UpdateBodyFilters(r, true);
    backend_.Add(o);
  } else {
    r.inverseInertia = Vector3(1.0f / std::max(rb.mass_, 1e-6f));
    AddFake(r, p, q, v, w);
  }
  for (ColliderSlot* s : r.triggers) {
    s->backend = backend_.CreateFollower(DescOf(*s, false), true, &r, s);
    UpdateStaticFilter(*s, false);
    Primitive world = WorldShape(*s);
    backend_.SetPose(s->backend, world.center, world.rotation, PhysicsBackend::PoseMode::Teleport);
    backend_.Add(s->backend);
  }
  SetFollowed(r, !r.triggers.empty());
  r.dirty = false;
  // A torque impulse given before the body existed, now that its inertia
  // is known; lost on a body made kinematic since, which nothing turns.
  if (r.torqueImpulse != Vector3(0.0f) && !rb.isKinematic_) {
    const Vector3 dw = InverseInertiaWorld(r, r.torqueImpulse);
    if (r.backend)
      backend_.SetAngularVelocity(r.backend, backend_.AngularVelocity(r.backend) + dw);
    else if (FakeMotion* f = Fake(r))
      f->angularVelocity += dw;
  }
  r.torqueImpulse = Vector3(0.0f);
}

void WorldImpl::ApplySleepThresholds(BodyRecord& r) {
  // The threshold is kinetic energy per unit of mass, that of the motion
  // and that of the spin, 0.5 v^2 and 0.5 w^2 I / m: a small body may sleep
  // while it still turns faster than a big one.
  const float energy = std::max(r.rb->sleepThreshold_, 0.0f);
  const float linear = std::sqrt(2.0f * energy);
  const float leastInverse = std::min({r.inverseInertia.x, r.inverseInertia.y, r.inverseInertia.z});
  // For mass 1 and a threshold of 0.005 the linear limit is 0.1. A solid sphere of radius 0.5 then
  // has inertia 0.1, so spin is 10 and the angular limit about 0.316. A kinematic body has a zero
  // inverse inertia stored and takes the linear limit for both.
  const float spin = r.rb->mass_ * leastInverse;  // m / I about the hardest axis to turn
  const float angular = spin > 0.0f ? std::sqrt(2.0f * energy * spin) : linear;
  backend_.SetSleepThresholds(r.backend, linear, angular);
}

// ---------------------------------------------------------------- geometry and filters

void WorldImpl::ComputeStaticShape(ColliderSlot& s) {
  s.shape = WorldShapeOf(*s.collider);
  s.version = s.transform->version();
}

void WorldImpl::ComputeAttachedShape(ColliderSlot& s, BodyRecord& r) {
  s.shape = ShapeInBodySpace(*s.collider, *r.transform);
  s.version = s.transform->version();
}

ShapeDesc WorldImpl::DescOf(const ColliderSlot& s, bool local) const {
  ShapeDesc desc;
  desc.sphere = s.shape.sphere;
  desc.halfExtents = s.shape.halfExtents;
  desc.radius = s.shape.radius;
  // Compound children need their place in the body; an object of its own gets its pose through a
  // separate argument or call.
  if (local) {
    desc.offset = s.shape.center;
    desc.rotation = s.shape.rotation;
  }
  desc.group = LayerBit(s.layer);
  desc.mask = CollisionMaskOf(s);
  return desc;
}

uint32_t WorldImpl::CollisionMaskOf(const ColliderSlot& s) const {
  return owner_.GetLayerCollisionMask(s.layer) & ~s.collider->ignoredLayers_;
}

void WorldImpl::UpdateStaticFilter(ColliderSlot& s, bool refreshOnGain) {
  if (!s.backend) return;
  uint32_t group = LayerBit(s.layer);
  uint32_t mask = CollisionMaskOf(s);
  uint32_t oldGroup = backend_.Group(s.backend);
  uint32_t oldMask = backend_.Mask(s.backend);
  if (group == oldGroup && mask == oldMask) return;
  backend_.SetFilter(s.backend, group, mask);
  // Pairs are only made when boxes start to overlap: a filter that lets
  // more through needs the object to enter the broadphase again.
  if (refreshOnGain && (Gained(oldGroup, group) || Gained(oldMask, mask))) backend_.Refresh(s.backend);
}

void WorldImpl::UpdateBodyFilters(BodyRecord& r, bool force) {
  if (!r.backend) return;
  uint32_t group = 0, mask = 0;
  for (size_t i = 0; i < r.solids.size(); ++i) {
    const ColliderSlot& s = *r.solids[i];
    uint32_t g = LayerBit(s.layer), m = CollisionMaskOf(s);
    // Set even if the merged filter below stays the same, since two children can trade layers
    // without changing the union.
    backend_.SetChildFilter(r.backend, static_cast<int>(i), g, m);
    group |= g;
    mask |= m;
  }
  uint32_t oldGroup = backend_.Group(r.backend);
  uint32_t oldMask = backend_.Mask(r.backend);
  if (!force && group == oldGroup && mask == oldMask) return;
  backend_.SetFilter(r.backend, group, mask);
  if (Gained(oldGroup, group) || Gained(oldMask, mask)) backend_.Refresh(r.backend);
}

void WorldImpl::UpdateChunkFilter(StructureChunk& c) {
  const uint32_t group = LayerBit(c.layer);
  const uint32_t mask = owner_.GetLayerCollisionMask(c.layer) & ~c.ignoredLayers;
  if (group != backend_.Group(c.backend) || mask != backend_.Mask(c.backend))
    backend_.SetFilter(c.backend, group, mask);
}

void WorldImpl::RefreshAllFilters() {
  filtersDirty_ = false;
  // A static collider never needs a new pass through the broadphase for a
  // matrix change: the moving side of every new pair gains too and is refreshed.
  for (ColliderSlot* s : statics_) UpdateStaticFilter(*s, false);
  for (StructureChunk* c : chunks_) UpdateChunkFilter(*c);
  for (BodyRecord* r : simulated_) UpdateBodyFilters(*r, false);
  for (BodyRecord* r : followed_)
    for (ColliderSlot* s : r->triggers) UpdateStaticFilter(*s, true);
}

void WorldImpl::BodyPose(BodyRecord& r, Vector3& p, Quaternion& q) {
  if (r.backend) {
    p = r.position;
    q = r.rotation;
  } else if (FakeMotion* f = Fake(r)) {
    p = f->position;
    q = f->rotation;
  } else {
    p = r.transform->position();
    q = r.transform->rotation();
  }
}

Primitive WorldImpl::WorldShape(const ColliderSlot& s) {
  // A static shape is already in world space. For a body the local centre is turned and then
  // moved: centre (1, 0, 0) on a body at (5, 0, 0) turned 90 degrees about z lands at (5, 1, 0).
  // Sizes need no change, being world-scaled.
  if (!s.body) return s.shape;
  Vector3 p;
  Quaternion q;
  BodyPose(*s.body, p, q);
  Primitive w = s.shape;
  w.center = p + q * s.shape.center;
  w.rotation = q * s.shape.rotation;
  return w;
}

// ---------------------------------------------------------------- commit and sync

void WorldImpl::Commit() {
  CpuTimer timer(cpuSeconds_, timing_);
  // Bodies first: they take colliders off the static list and hand others back.
  for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
    BodyRecord* r = dirtyBodies_[i];
    r->queued = false;
    if (!r->dead && r->dirty) Rebuild(*r);
  }
  dirtyBodies_.clear();
  for (ColliderSlot* s : pendingStatics_) {
    s->queued = false;
    // An entry may be out of date: the slot was removed, taken over by a body, or already has its
    // object or chunk.
    if (s->dead || s->body || s->backend || s->chunk) continue;
    ComputeStaticShape(*s);
    if (s->structural) {
      AddToChunk(*s);
      continue;
    }
    s->backend = backend_.CreateStatic(DescOf(*s, false), s->shape.center, s->shape.rotation, s->trigger, s);
    backend_.SetFilter(s->backend, LayerBit(s->layer), CollisionMaskOf(*s));
    backend_.Add(s->backend);
  }
  pendingStatics_.clear();
  // Emptied chunks leave with this commit; the boxes of the others follow
  // their children once they are in the world.
  std::erase_if(changedChunks_, [&](StructureChunk* c) {
    // Runs after the pending statics are placed, so a chunk emptied and filled again before this
    // point is kept.
    if (!c->children.empty()) return false;
    backend_.Destroy(c->backend);
    auto [begin, end] = chunkByKey_.equal_range(c->key);
    for (auto it = begin; it != end; ++it)
      if (it->second == c) {
        chunkByKey_.erase(it);
        break;
      }
    IndexedRemove(chunks_, *c, &StructureChunk::index);
    delete c;
    return true;
  });
  if (filtersDirty_) RefreshAllFilters();
  backend_.Commit();
  for (StructureChunk* c : changedChunks_) {
    backend_.StructureChanged(c->backend, c->shrunk);
    c->changed = c->shrunk = false;
  }
  changedChunks_.clear();
  if (!deadSlots_.empty() || !deadBodies_.empty()) FreeDead();
}

void WorldImpl::SyncStatic(ColliderSlot& s) {
  if (!s.backend) return;
  int layer = s.object->layer();
  if (layer != s.layer) {
    s.layer = layer;
    UpdateStaticFilter(s, true);
  }
  // An unchanged version means there is nothing to recompute, which keeps a sync cheap for statics
  // at rest. ColliderChanged sets the stored version to ~0u to force the work below.
  if (s.transform->version() == s.version) return;
  Primitive before = s.shape;
  ComputeStaticShape(s);
  if (!SameSize(before, s.shape)) backend_.SetStaticShape(s.backend, DescOf(s, false));
  if (before.center != s.shape.center || before.rotation != s.shape.rotation)
    backend_.SetPose(s.backend, s.shape.center, s.shape.rotation, PhysicsBackend::PoseMode::Teleport);
}

void WorldImpl::SyncBody(BodyRecord& r) {
  bool layersChanged = false;
  for (ColliderSlot* s : r.solids) {
    int layer = s->object->layer();
    if (layer != s->layer) {
      s->layer = layer;
      layersChanged = true;
    }
  }
  if (layersChanged) UpdateBodyFilters(r, false);
  bool geometry = false;
  bool steppedShrink = false;
  float depthBefore = 0.0f;
  uint32_t v = r.transform->version();
  if (v != r.version) {
    r.version = v;
    Vector3 scale = r.transform->lossyScale();
    // A shrink held back by ShrinkWithinStep leaves r.scale alone, so small changes add up against
    // it until a full step is reached.
    if (scale != r.scale && !ShrinkWithinStep(r, scale)) {
      steppedShrink = r.rb->shapeScaleStep_ > 0.0f && !r.rb->isKinematic_ &&
                      glm::all(glm::lessThanEqual(glm::abs(scale), glm::abs(r.scale)));
      // Measured before the shapes are recomputed; the difference afterwards is how far the body
      // has to go down.
      if (steppedShrink) depthBefore = DepthBelow(r.solids, r.rotation);
      r.scale = scale;
      geometry = true;
    }
    Vector3 p = r.transform->position();
    Quaternion q = r.transform->rotation();
    if (!SamePose(p, q, r.position, r.rotation)) {
      r.position = p;
      r.rotation = q;
      bool kinematic = r.rb->isKinematic_;
      backend_.SetPose(r.backend, p, q,
                       kinematic ? PhysicsBackend::PoseMode::KinematicMove : PhysicsBackend::PoseMode::Teleport);
    }
  }
  for (ColliderSlot* s : r.solids) {
    // A solid on the body's own object cannot shift relative to it; its size changes with the
    // scale, which is handled above.
    if (s->transform == r.transform || s->transform->version() == s->version) continue;
    Primitive before = s->shape;
    ComputeAttachedShape(*s, r);
    geometry |= !SameShape(before, s->shape);
  }
  if (!geometry) return;
  // A shrink held back above is taken in now as well, since all the shapes are recomputed anyway.
  r.scale = r.transform->lossyScale();
  descScratch_.clear();
  for (ColliderSlot* s : r.solids) {
    ComputeAttachedShape(*s, r);
    descScratch_.push_back(DescOf(*s, true));
  }
  // A body that shrinks in steps drops each step's worth of size at once.
  backend_.UpdateBodyShapes(r.backend, descScratch_, r.rb->mass_, r.rb->shapeScaleStep_ > 0.0f);
  if (!r.rb->isKinematic_) {
    r.inverseInertia = backend_.InverseInertiaLocal(r.backend);
    ApplySleepThresholds(r);
  }
  if (!steppedShrink) {
    backend_.Activate(r.backend);
    return;
  }
  // Let fall the step's worth, it would land with a speed that keeps it
  // (and the pile it lies in) awake, and a step comes every few tenths of
  // a second: it goes down at once, resting or asleep as it was.
  const float drop = depthBefore - DepthBelow(r.solids, r.rotation);
  if (!(drop > 0.0f)) return;
  r.position.y -= drop;
  backend_.Place(r.backend, r.position, r.rotation);
  writer_.Write(*r.transform, r.position, r.rotation);
  r.version = r.transform->version();
}

bool WorldImpl::ShrinkWithinStep(BodyRecord& r, const Vector3& scale) {
  const float step = r.rb->shapeScaleStep_;
  if (!(step > 0.0f) || r.rb->isKinematic_) return false;
  const Vector3 a = glm::abs(scale), b = glm::abs(r.scale);
  if (glm::any(glm::greaterThan(a, b))) return false;  // grown: the shape must not sink into others
  // Steps of the first size, not of the last: a tenth of what is left would
  // come every frame or two as the body dwindles away.
  return glm::all(glm::greaterThan(a, b - glm::abs(r.builtScale) * step));
}

// Places the triggers without a version check, because they have to move with their body even when
// no transform has changed yet, as after a stored move.
void WorldImpl::SyncFollowers(BodyRecord& r) {
  for (ColliderSlot* s : r.triggers) {
    if (!s->backend) continue;
    int layer = s->object->layer();
    if (layer != s->layer) {
      s->layer = layer;
      UpdateStaticFilter(*s, true);
    }
    Primitive before = s->shape;
    ComputeAttachedShape(*s, r);
    if (!SameSize(before, s->shape)) {
      ShapeDesc desc = DescOf(*s, false);
      backend_.UpdateBodyShapes(s->backend, std::span<const ShapeDesc>(&desc, 1), 0.0f);
    }
    Primitive world = WorldShape(*s);
    backend_.SetPose(s->backend, world.center, world.rotation, PhysicsBackend::PoseMode::Teleport);
  }
}

void WorldImpl::Sync() {
  CpuTimer timer(cpuSeconds_, timing_);
  Commit();
  for (ColliderSlot* s : statics_) SyncStatic(*s);
  for (BodyRecord* r : simulated_) SyncBody(*r);
  for (BodyRecord* r : followed_) SyncFollowers(*r);
  backend_.Commit();
}

// ---------------------------------------------------------------- stepping

void WorldImpl::IntegrateSimulated(float dt) {
  const Vector3 gravity = owner_.gravity_;
  for (BodyRecord* r : simulated_) {
    Rigidbody& rb = *r->rb;
    BackendObject* o = r->backend;
    bool moved = r->hasMovePosition || r->hasMoveRotation;
    if (moved) {
      if (r->hasMovePosition) r->position = r->movePosition;
      if (r->hasMoveRotation) r->rotation = r->moveRotation;
      r->hasMovePosition = r->hasMoveRotation = false;
    }
    if (rb.isKinematic_) {
      if (moved) {
        backend_.SetPose(o, r->position, r->rotation, PhysicsBackend::PoseMode::KinematicMove);
        r->kinematicMoved = true;
      }
      // Forces on a kinematic body are dropped at each step, so they cannot build up and kick it
      // once it turns dynamic.
      r->linearAcceleration = r->torque = r->angularAcceleration = Vector3(0.0f);
      continue;
    }
    if (moved) backend_.SetPose(o, r->position, r->rotation, PhysicsBackend::PoseMode::Teleport);
    Vector3 dv = r->linearAcceleration * dt;
    if (rb.useGravity_) dv += gravity * dt;
    Vector3 dw = r->angularAcceleration * dt;
    if (r->torque != Vector3(0.0f)) dw += backend_.ApplyInverseInertia(o, r->torque) * dt;
    r->linearAcceleration = r->torque = r->angularAcceleration = Vector3(0.0f);
    // Drag 0.5 over 0.02 s gives 1 / 1.01, about 0.990. In this form the factor stays above zero
    // however large drag or step, where 1 - drag * dt could turn the motion around.
    float linear = 1.0f / (1.0f + std::max(rb.drag_, 0.0f) * dt);
    float angular = 1.0f / (1.0f + std::max(rb.angularDrag_, 0.0f) * dt);
    r->awake = backend_.Integrate(o, dv, dw, linear, angular, rb.maxAngularVelocity_, r->velocityBeforeStep);
    if (!r->awake)
      r->velocityBeforeStep = Vector3(0.0f);
    else if (rb.sleepDelay_ < kSleepDelay)
      backend_.HastenSleep(o, std::max(rb.sleepDelay_, 0.0f));
  }
}

void WorldImpl::WriteBackSimulated() {
  for (BodyRecord* r : simulated_) {
    BackendObject* o = r->backend;
    if (r->rb->isKinematic_) {
      r->velocityBeforeStep = backend_.LinearVelocity(o);
      if (!r->kinematicMoved) continue;
      r->kinematicMoved = false;
    } else {
      // A body that fell asleep in this step still moved during it.
      if (!r->awake && !backend_.IsActive(o)) continue;
      backend_.GetPose(o, r->position, r->rotation);
    }
    writer_.Write(*r->transform, r->position, r->rotation);
    // Remembering the version marks the pose as already known, so SyncBody does not send it back
    // to the backend.
    r->version = r->transform->version();
  }
}

void WorldImpl::Simulate(float dt) {
  assert(!stepping_ && "the world cannot step from inside its own contact callbacks");
  if (stepping_) return;
  CpuTimer timer(cpuSeconds_, timing_);
  Sync();
  // Written this way round to refuse a NaN step too. The sync has run by then, so a zero step
  // still carries scene changes into the backend.
  if (!(dt > 0.0f)) return;
  stepping_ = true;
  IntegrateSimulated(dt);
  // Stored moves have just changed body poses, so the triggers catch up before the backend steps.
  for (BodyRecord* r : followed_) SyncFollowers(*r);
  backend_.Step(dt);
  WriteBackSimulated();
  StepFakeMotion(fake_, owner_.gravity_, dt, writer_);
  aabbsStale_ = true;
  CollectContacts();
  // Callbacks come last, when poses are written back and the contact lists are complete. stepping_
  // is still set, so a nested Simulate is refused.
  DispatchEvents();
  stepping_ = false;
}

PhysicsStats WorldImpl::Stats() {
  Commit();
  PhysicsStats s;
  s.collisionObjects = backend_.objectCount();
  s.simulatedBodies = static_cast<int>(simulated_.size());
  s.fakeMotionBodies = static_cast<int>(fake_.size());
  s.staticColliders = static_cast<int>(statics_.size()) + structuralStatics_;
  s.structureChunks = static_cast<int>(chunks_.size());
  s.overlappingPairs = backend_.pairCount();
  s.touchingPairs = static_cast<int>(touching_.size());
  s.cpuSeconds = cpuSeconds_;
  return s;
}

void WorldImpl::GetColliders(std::vector<Collider*>& out) const {
  out.clear();
  for (const BodyRecord* r : bodies_) {
    for (const ColliderSlot* s : r->solids) out.push_back(s->collider);
    for (const ColliderSlot* s : r->triggers) out.push_back(s->collider);
  }
  for (const ColliderSlot* s : statics_) out.push_back(s->collider);
  for (const StructureChunk* c : chunks_)
    for (const ColliderSlot* s : c->children) out.push_back(s->collider);
  // No commit is made here, so structural statics without a chunk are looked up in the queue; the
  // tests leave out entries already listed above.
  for (const ColliderSlot* s : pendingStatics_)
    if (!s->dead && s->structural && !s->body && !s->chunk) out.push_back(s->collider);
}

}  // namespace engine::detail
