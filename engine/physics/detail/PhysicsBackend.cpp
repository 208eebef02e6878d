/*
 * Runs the rigid-body world on Bullet behind BackendObject handles. A Create call builds an object
 * outside the world; Add, Destroy and Refresh only queue it, and Commit applies both queues in one
 * batch, so it must run before a step or query that should see the change. Pairs are filtered when
 * the broadphase finds them, again at each step before the narrow phase, and once more per child
 * inside compounds. Contacts and query results leave through visitors that get each object's user
 * pointer. Static shapes are pooled by size, while bodies and followers own theirs.
 */
#include "engine/physics/detail/PhysicsBackend.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/FakeMotion.h"
#include "engine/physics/detail/Records.h"

namespace engine::detail {

namespace {

// Floor for radii, half extents and sweep sizes, so that a zero-sized collider still gets a shape
// with some thickness.
constexpr float kMinExtent = 1e-4f;
constexpr float kMaxMargin = 0.04f;
// Bullet multiplies the friction of the two sides, so two objects made here meet with 0.6 * 0.6 =
// 0.36.
constexpr float kFriction = 0.6f;

btVector3 ToBt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
Vector3 FromBt(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
btQuaternion ToBt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
// Bullet's constructor takes w last, the engine's takes it first.
Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btTransform ToBt(const Vector3& p, const Quaternion& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// Copies the bytes, because reading a float through an integer pointer is undefined behaviour.
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Tags the shapes a body owns, whose user indices carry the child's layer filter.
char gOwnedShapeTag;

void ResizeBox(btBoxShape& box, const Vector3& halfExtents) {
  btVector3 h = ToBt(glm::max(halfExtents, Vector3(kMinExtent)));
  // The margin lies inside the box: half extents of 0.5 give min(0.04, 0.05) = 0.04 and a core of
  // 0.46, half extents of 0.1 give 0.01 and 0.09. Tying it to the smallest half extent keeps the
  // core positive for thin boxes.
  btScalar margin = std::min(kMaxMargin, 0.1f * std::min({h.x(), h.y(), h.z()}));
  // The base setter: the box's own one would keep the old outer size.
  box.btConvexInternalShape::setMargin(margin);
  box.setImplicitShapeDimensions(h - btVector3(margin, margin, margin));
}

// The caller owns the result. A new box goes through ResizeBox as well, so that it ends up with
// the same margin and core as one resized later.
btConvexInternalShape* MakeShape(const ShapeDesc& s) {
  if (s.sphere) return new btSphereShape(std::max(s.radius, kMinExtent));
  auto* box = new btBoxShape(ToBt(glm::max(s.halfExtents, Vector3(kMinExtent))));
  ResizeBox(*box, s.halfExtents);
  return box;
}

void ResizeShape(btConvexInternalShape& shape, const ShapeDesc& s) {
  if (s.sphere)
    static_cast<btSphereShape&>(shape).setUnscaledRadius(std::max(s.radius, kMinExtent));
  else
    ResizeBox(static_cast<btBoxShape&>(shape), s.halfExtents);
}

// The bits are stored in Bullet's signed indices and cast back when read, which keeps all 32 of
// them.
void TagOwned(btCollisionShape& shape, uint32_t group, uint32_t mask) {
  shape.setUserPointer(&gOwnedShapeTag);
  shape.setUserIndex(static_cast<int>(group));
  shape.setUserIndex2(static_cast<int>(mask));
}

// Both sides must accept. Group 1 with mask 6 meets group 2 with mask 1, since 1 & 1 and 2 & 6 are
// both nonzero; were the second mask 4, 1 & 4 would be 0 and the pair refused.
bool Passes(uint32_t g0, uint32_t m0, uint32_t g1, uint32_t m1) {
  return (g0 & m1) != 0 && (g1 & m0) != 0;
}

// The pair being narrow-phased, so that the compound child filter can find
// the filter of a shared (untagged) shape. Only set inside the near callback.
thread_local const btCollisionObject* tPairObjects[2] = {nullptr, nullptr};

}  // namespace

// A handle and what it keeps alive. The collision object, the compound and the owned shapes are
// deleted with it, while pooled shapes are given back by key. The compound holds owned children
// for a body and pooled ones for a structure. The motion kind is fixed at creation, so another
// kind takes a new object.
struct BackendObject {
  btCollisionObject* object = nullptr;
  btRigidBody* body = nullptr;  // same object when it is a body
  btCompoundShape* compound = nullptr;
  std::vector<btConvexInternalShape*> owned;
  btCollisionShape* shared = nullptr;
  uint64_t sharedKey = 0;
  std::vector<uint64_t> childKeys;  // a structure's children's shared shapes, by child index
  void* user = nullptr;
  // Shared by the parts of one body, which therefore never pair with each other; null for statics.
  const void* bodyKey = nullptr;
  uint32_t group = 1;
  uint32_t mask = ~0u;
  // Position in BackendState::all, kept current when Free moves the last entry.
  int index = -1;
  BackendMotion motion = BackendMotion::Static;
  bool trigger = false;
  bool inWorld = false;
  // Set on queueing, so that an object enters the `entering` queue once however often it is added;
  // pendingLeave does the same for `leaving`.
  bool pendingAdd = false;
  bool pendingLeave = false;
  bool destroyAfter = false;
  // Set only while a batch is taken out; the pair cache reads it to find the batch's pairs.
  bool marked = false;
  bool fresh = false;  // a static collider that entered in the current commit
};

namespace {

BackendObject* ObjectOf(const btCollisionObject* co) {
  return static_cast<BackendObject*>(co->getUserPointer());
}
BackendObject* ObjectOf(const btBroadphaseProxy* p) {
  return ObjectOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// The layers a body ignores for itself alone (Rigidbody::IgnoreLayerCollision);
// a body's own object points back at its record.
// A static object of the world (one collider, or a structure's compound):
// it never moves, sleeps from the start and, as a trigger, only reports.
btCollisionObject* NewStaticObject(BackendObject* o, btCollisionShape* shape, bool trigger) {
  auto* co = new btCollisionObject();
  co->setCollisionShape(shape);
  co->setFriction(kFriction);
  co->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                        (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  co->setActivationState(ISLAND_SLEEPING);
  co->setUserPointer(o);
  o->object = co;
  return co;
}

uint32_t IgnoredLayers(const BackendObject& o) {
  // Followers have no btRigidBody, so a body's separate parts ignore nothing here. The cast to a
  // record is made only once user equals bodyKey, which tells the body's own object apart.
  if (!o.body || o.user != o.bodyKey) return 0;
  const auto* record = static_cast<const BodyRecord*>(o.user);
  return record->rb && !record->dead ? record->rb->ignoredLayers() : 0u;
}

bool BodyIgnores(const btBroadphaseProxy* p0, const btBroadphaseProxy* p1) {
  return (IgnoredLayers(*ObjectOf(p0)) & static_cast<uint32_t>(p1->m_collisionFilterGroup)) != 0 ||
         (IgnoredLayers(*ObjectOf(p1)) & static_cast<uint32_t>(p0->m_collisionFilterGroup)) != 0;
}

bool MotionAllows(const BackendObject& a, const BackendObject& b) {
  // Two null keys do not count as one body, or statics would be taken for parts of each other.
  if (a.bodyKey && a.bodyKey == b.bodyKey) return false;  // parts of one body
  // Past this line neither side is dynamic. A static trigger and a kinematic body still pair,
  // because one is a trigger and the other has a key; a static trigger and a static solid do not.
  if (a.motion == BackendMotion::Dynamic || b.motion == BackendMotion::Dynamic) return true;
  // Static and kinematic solids do not meet; triggers need a body on one side.
  return (a.trigger || b.trigger) && (a.bodyKey || b.bodyKey);
}

struct PairFilter : btOverlapFilterCallback {
  // Bullet asks this before it caches a pair. A refused pair is not stored, so it is considered
  // again only when the broadphase finds it anew.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!Passes(static_cast<uint32_t>(p0->m_collisionFilterGroup), static_cast<uint32_t>(p0->m_collisionFilterMask),
                static_cast<uint32_t>(p1->m_collisionFilterGroup), static_cast<uint32_t>(p1->m_collisionFilterMask)))
      return false;
    return MotionAllows(*ObjectOf(p0), *ObjectOf(p1)) && !BodyIgnores(p0, p1);
  }
};

// A pair cache that can take many proxies out in one pass: the per-proxy
// scans Bullet does on removal are skipped while a batch is being removed,
// after the batch's pairs were dropped together.
class BatchPairCache : public btHashedOverlappingPairCache {
 public:
  // May be set only after RemovePairsOfMarked has run: with the scans off, Bullet removes a proxy
  // without looking for pairs that still name it.
  bool skipScans = false;

  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (!skipScans) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (!skipScans) btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
  }

  // Costs one pass over the pairs whatever the size of the batch. The index stays put after a
  // removal because the pair moved into the slot has not been examined yet.
  void RemovePairsOfMarked(btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int i = 0; i < pairs.size();) {
      btBroadphaseProxy* a = pairs[i].m_pProxy0;
      btBroadphaseProxy* b = pairs[i].m_pProxy1;
      if (ObjectOf(a)->marked || ObjectOf(b)->marked)
        removeOverlappingPair(a, b, dispatcher);  // moves the last pair into slot i
      else
        ++i;
    }
  }
};

class Dispatcher : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(&Dispatcher::Near);
  }

 private:
  // Layers are checked again at every step, so a changed matrix or layer
  // drops a pair at once, stale contact points included.
  static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    btBroadphaseProxy* p0 = pair.m_pProxy0;
    btBroadphaseProxy* p1 = pair.m_pProxy1;
    if (!Passes(static_cast<uint32_t>(p0->m_collisionFilterGroup), static_cast<uint32_t>(p0->m_collisionFilterMask),
                static_cast<uint32_t>(p1->m_collisionFilterGroup), static_cast<uint32_t>(p1->m_collisionFilterMask)) ||
        BodyIgnores(p0, p1)) {
      // The pair stays cached and only its contact points go, so it can collide again as soon as
      // the filters allow. A pair that was never narrow-phased has no algorithm and nothing to
      // clear.
      if (pair.m_algorithm) {
        auto& self = static_cast<Dispatcher&>(d);
        self.scratch_.resize(0);
        pair.m_algorithm->getAllContactManifolds(self.scratch_);
        for (int i = 0; i < self.scratch_.size(); ++i) self.scratch_[i]->clearManifold();
      }
      return;
    }
    tPairObjects[0] = static_cast<const btCollisionObject*>(p0->m_clientObject);
    tPairObjects[1] = static_cast<const btCollisionObject*>(p1->m_clientObject);
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    tPairObjects[0] = tPairObjects[1] = nullptr;
  }

  // Reused from pair to pair; resize(0) keeps its storage.
  btManifoldArray scratch_;
};

// Owned shapes carry their own filter. A static's pooled shape serves many objects, so its filter
// is taken from the object of the current pair that has it as its top shape. A structure's child
// is neither tagged nor a top shape: it yields false, and ChildPairFilter then accepts it, because
// the structure as a whole has already passed the object-level test.
bool FilterOfShape(const btCollisionShape* s, uint32_t& group, uint32_t& mask) {
  if (s->getUserPointer() == &gOwnedShapeTag) {
    group = static_cast<uint32_t>(s->getUserIndex());
    mask = static_cast<uint32_t>(s->getUserIndex2());
    return true;
  }
  for (const btCollisionObject* co : tPairObjects) {
    if (co && co->getCollisionShape() == s && co->getBroadphaseHandle()) {
      group = static_cast<uint32_t>(co->getBroadphaseHandle()->m_collisionFilterGroup);
      mask = static_cast<uint32_t>(co->getBroadphaseHandle()->m_collisionFilterMask);
      return true;
    }
  }
  return false;
}

// Children of one compound may sit on different layers.
bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
  uint32_t g0, m0, g1, m1;
  if (!FilterOfShape(s0, g0, m0) || !FilterOfShape(s1, g1, m1)) return true;
  return Passes(g0, m0, g1, m1);
}

// The map entry owns the shape; refs counts its users, and the entry goes when the count reaches
// 0.
struct SharedShape {
  std::unique_ptr<btConvexInternalShape> shape;
  ShapeDesc desc;
  int refs = 0;
};

// Compares only the size. Layers and pose belong to the object and must not keep two equal shapes
// apart.
bool SameSize(const ShapeDesc& a, const ShapeDesc& b) {
  return a.sphere == b.sphere && (a.sphere ? a.radius == b.radius : a.halfExtents == b.halfExtents);
}

uint64_t ShapeKey(const ShapeDesc& s) {
  // Sizes are kept to float precision: equal sizes share one shape.
  uint64_t h = s.sphere ? 0x9E3779B97F4A7C15ull : 0xC2B2AE3D27D4EB4Full;
  auto mix = [&](float f) { h = (h ^ FloatBits(f)) * 0x100000001B3ull; };
  // Only the fields of the active kind are mixed in, so a leftover radius in a box's description
  // cannot give equal boxes different keys.
  if (s.sphere) {
    mix(s.radius);
  } else {
    mix(s.halfExtents.x);
    mix(s.halfExtents.y);
    mix(s.halfExtents.z);
  }
  return h;
}

}  // namespace

// The order of the members matters. The world is built from the configuration, dispatcher,
// broadphase and solver declared before it, and since members are destroyed in reverse, it goes
// before them. The destructor's body runs earlier still: it empties the world while all its parts
// exist, then frees the handles.
struct BackendState {
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  BatchPairCache pairCache;
  PairFilter filter;
  btDbvtBroadphase broadphase{&pairCache};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<BackendObject*> all;
  std::vector<BackendObject*> entering;
  std::vector<BackendObject*> leaving;
  // Keyed by size; a collision of keys only costs a second lookup.
  std::unordered_multimap<uint64_t, SharedShape> shapes;
  // Kept between ray tests of structures, so that they allocate nothing.
  btAlignedObjectArray<const btDbvtNode*> rayStack;

  BackendState() {
    pairCache.setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, 0, 0));
    // Static colliders are asleep and only updated when they move.
    world.setForceUpdateAllAabbs(false);
    // These hooks are Bullet globals shared by all worlds of the process. ChildPairFilter keeps no
    // world of its own, so each backend can install the same function.
    gCompoundChildShapePairCallback = &ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
  }

  // Hands out a pooled shape of exactly this size, making it on first use. A thousand equal cubes
  // hold one shape with refs at 1000. The caller keeps the key, because ReleaseShared needs it to
  // find the entry.
  btCollisionShape* AcquireShared(const ShapeDesc& s, uint64_t& keyOut) {
    uint64_t key = ShapeKey(s);
    keyOut = key;
    auto range = shapes.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
      if (SameSize(it->second.desc, s)) {
        it->second.refs++;
        return it->second.shape.get();
      }
    }
    auto it = shapes.emplace(key, SharedShape{});
    it->second.shape.reset(MakeShape(s));
    it->second.desc = s;
    it->second.refs = 1;
    return it->second.shape.get();
  }

  // Matches by pointer, since entries under one key may differ in size. Each AcquireShared needs
  // exactly one release; the last one deletes the shape.
  void ReleaseShared(btCollisionShape* shape, uint64_t key) {
    auto range = shapes.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second.shape.get() != shape) continue;
      if (--it->second.refs == 0) shapes.erase(it);
      return;
    }
    assert(false && "shared shape not found");
  }

  BackendObject* NewObject() {
    auto* o = new BackendObject();
    o->index = static_cast<int>(all.size());
    all.push_back(o);
    return o;
  }

  // The object must have left the world. The last entry of `all` takes over its slot, so no search
  // is needed; when the object is itself the last, the swap changes nothing and pop_back drops it.
  void Free(BackendObject* o) {
    assert(!o->inWorld);
    BackendObject* last = all.back();
    all[static_cast<size_t>(o->index)] = last;
    last->index = o->index;
    all.pop_back();
    for (size_t i = 0; i < o->childKeys.size(); ++i)
      ReleaseShared(o->compound->getChildShape(static_cast<int>(i)), o->childKeys[i]);
    delete o->object;  // the body, when it is one
    delete o->compound;
    for (btConvexInternalShape* s : o->owned) delete s;
    if (o->shared) ReleaseShared(o->shared, o->sharedKey);
    delete o;
  }

  void Insert(BackendObject* o) {
    auto group = static_cast<int>(o->group);
    auto mask = static_cast<int>(o->mask);
    // addCollisionObject alone would let a body be hit but never move it, so bodies go in through
    // addRigidBody.
    if (o->body)
      world.addRigidBody(o->body, group, mask);
    else
      world.addCollisionObject(o->object, group, mask);
    o->inWorld = true;
  }

  // A static collider never moves, so it goes straight to the broadphase's
  // fixed set: left among the moving ones, it would be carried over at the
  // next pass, with a search of the fixed set for each, a whole model at once.
  void SettleStatic(BackendObject* o) {
    // Moves the proxy by hand: out of its stage's linked list (links[0] is the previous entry,
    // links[1] the next), from the tree of moving objects to the fixed one, and to the head of the
    // fixed list. The stage, the list and the tree must agree, because Bullet uses the stage to
    // find the other two when the proxy is removed.
    auto* proxy = static_cast<btDbvtProxy*>(o->object->getBroadphaseHandle());
    if (!proxy || proxy->stage == btDbvtBroadphase::STAGECOUNT) return;
    btDbvtProxy*& from = broadphase.m_stageRoots[proxy->stage];
    if (proxy->links[0])
      proxy->links[0]->links[1] = proxy->links[1];
    else
      from = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    // A copy, because removing the leaf frees the node that holds the volume.
    const btDbvtVolume box = proxy->leaf->volume;
    broadphase.m_sets[0].remove(proxy->leaf);
    proxy->leaf = broadphase.m_sets[1].insert(box, proxy);
    proxy->stage = btDbvtBroadphase::STAGECOUNT;
    btDbvtProxy*& to = broadphase.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
  }

  // Makes the pairs between the moving objects and the statics that just
  // entered without a search of their own.
  void PairFreshStatics() {
    struct Finder : btBroadphaseAabbCallback {
      BatchPairCache* cache;
      btBroadphaseProxy* mover;
      bool process(const btBroadphaseProxy* proxy) override {
        // The cache applies PairFilter itself and keeps a pair it already has, so a mover that
        // entered later in the batch and found this static on its own does not get a second pair.
        if (ObjectOf(proxy)->fresh) cache->addOverlappingPair(mover, const_cast<btBroadphaseProxy*>(proxy));
        return true;
      }
    } finder;
    finder.cache = &pairCache;
    for (BackendObject* o : all) {
      if (!o->inWorld || o->motion == BackendMotion::Static) continue;
      btBroadphaseProxy* proxy = o->object->getBroadphaseHandle();
      finder.mover = proxy;
      broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, finder);
    }
  }

  // Takes the marked objects out together: one pass over the pairs, then
  // proxy removals without their per-proxy scans.
  void RemoveMarked(std::vector<BackendObject*>& batch) {
    // The pairs go first, while the proxies they name still exist. The scans must come back on
    // after the batch, or a later removal would leave its pairs behind.
    pairCache.RemovePairsOfMarked(&dispatcher);
    pairCache.skipScans = true;
    for (BackendObject* o : batch) {
      if (!o->marked) continue;
      if (o->body)
        world.removeRigidBody(o->body);
      else
        world.removeCollisionObject(o->object);
      o->inWorld = false;
      o->marked = false;
    }
    pairCache.skipScans = false;
  }

  ~BackendState() {
    // An object that was created but never committed has no proxy, so only those in the world are
    // marked.
    for (BackendObject* o : all) o->marked = o->inWorld;
    RemoveMarked(all);
    while (!all.empty()) Free(all.back());
  }
};

PhysicsBackend::PhysicsBackend() : state_(std::make_unique<BackendState>()) {}
PhysicsBackend::~PhysicsBackend() = default;

// The collider takes part in contacts and queries only after Add and Commit.
BackendObject* PhysicsBackend::CreateStatic(const ShapeDesc& shape, const Vector3& position, const Quaternion& rotation,
                                            bool trigger, void* user) {
  BackendObject* o = state_->NewObject();
  o->motion = BackendMotion::Static;
  o->trigger = trigger;
  o->user = user;
  o->group = shape.group;
  o->mask = shape.mask;
  o->shared = state_->AcquireShared(shape, o->sharedKey);
  btCollisionObject* co = NewStaticObject(o, o->shared, trigger);
  co->setWorldTransform(ToBt(position, rotation));
  co->setInterpolationWorldTransform(co->getWorldTransform());
  return o;
}

// Starts empty, with BackendObject's default group and mask until SetFilter is called. The `true`
// asks Bullet for a tree over the children, which the QueryStructure methods search.
BackendObject* PhysicsBackend::CreateStructure(bool trigger, void* user) {
  BackendObject* o = state_->NewObject();
  o->motion = BackendMotion::Static;
  o->trigger = trigger;
  o->user = user;
  o->compound = new btCompoundShape(true);
  NewStaticObject(o, o->compound, trigger);
  return o;
}

// Returns the child's index in the compound, which holds until a removal moves it. The broadphase
// box is not touched here, so a batch of additions can end with a single StructureChanged.
int PhysicsBackend::AddStructureChild(BackendObject* o, const ShapeDesc& shape, const Vector3& p, const Quaternion& q) {
  uint64_t key;
  btCollisionShape* s = state_->AcquireShared(shape, key);
  o->compound->addChildShape(ToBt(p, q), s);
  o->childKeys.push_back(key);
  return static_cast<int>(o->childKeys.size()) - 1;
}

// Removing child 1 of the children 0 to 3 turns child 3 into child 1, so a caller that stores
// indices must renumber the one that was last.
void PhysicsBackend::RemoveStructureChild(BackendObject* o, int child) {
  const auto i = static_cast<size_t>(child);
  assert(i < o->childKeys.size());
  state_->ReleaseShared(o->compound->getChildShape(child), o->childKeys[i]);
  // The compound moves its last child into the gap; the keys follow suit.
  o->compound->removeChildShapeByIndex(child);
  o->childKeys[i] = o->childKeys.back();
  o->childKeys.pop_back();
}

void PhysicsBackend::StructureChanged(BackendObject* o, bool shrunk) {
  // Adding a child widens the compound's box, but removing one does not narrow it. The
  // recalculation visits all children, so it is done only on request.
  if (shrunk) o->compound->recalculateLocalAabb();
  UpdateAabb(o);
}

namespace {

struct LeafVisitor : btDbvt::ICollide {
  ChildVisitor visit;
  void* context;
  LeafVisitor(ChildVisitor v, void* c) : visit(v), context(c) {}
  // The compound stores each child's index in its leaf.
  void Process(const btDbvtNode* leaf) override { visit(context, leaf->dataAsInt); }
};

}  // namespace

// The box is given in the compound's own space. Children are reported when their tree boxes
// overlap it, which is a coarse test, and a structure without children reports nothing.
void PhysicsBackend::QueryStructureBox(const BackendObject* o, const Vector3& lo, const Vector3& hi, ChildVisitor visit,
                                       void* context) const {
  const btDbvt* tree = o->compound->getDynamicAabbTree();
  if (!tree || !tree->m_root) return;
  LeafVisitor leaves(visit, context);
  tree->collideTV(tree->m_root, btDbvtVolume::FromMM(ToBt(lo), ToBt(hi)), leaves);
}

void PhysicsBackend::QueryStructureRay(const BackendObject* o, const Vector3& from, const Vector3& to,
                                       const Vector3& pad, ChildVisitor visit, void* context) const {
  const btDbvt* tree = o->compound->getDynamicAabbTree();
  if (!tree || !tree->m_root) return;
  Vector3 delta = to - from;
  float length = glm::length(delta);
  // Too short to give a direction, so the segment is tested as a box around its start.
  if (length < 1e-6f) {
    QueryStructureBox(o, from - pad, from + pad, visit, context);
    return;
  }
  Vector3 dir = delta / length;
  btVector3 inverse;
  unsigned int signs[3];
  for (int i = 0; i < 3; ++i) {
    // Stands in for a division by zero on an axis the ray does not move along.
    inverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
    signs[i] = inverse[i] < 0.0f;
  }
  LeafVisitor leaves(visit, context);
  // One stack serves the whole backend, so a visitor must not start another structure ray query
  // while this one runs.
  btAlignedObjectArray<const btDbvtNode*>& stack = state_->rayStack;
  tree->rayTestInternal(tree->m_root, ToBt(from), ToBt(to), inverse, signs, length, ToBt(-pad), ToBt(pad), stack,
                        leaves);
}

// Makes a part of a body that is its own collision object, without mass or velocity; the caller
// sets its pose. It is kinematic and never deactivated, so Bullet refreshes its box at each step.
BackendObject* PhysicsBackend::CreateFollower(const ShapeDesc& shape, bool trigger, const void* bodyKey, void* user) {
  BackendObject* o = state_->NewObject();
  o->motion = BackendMotion::Follower;
  o->trigger = trigger;
  o->user = user;
  o->bodyKey = bodyKey;
  o->group = shape.group;
  o->mask = shape.mask;
  btConvexInternalShape* s = MakeShape(shape);
  TagOwned(*s, shape.group, shape.mask);
  o->owned.push_back(s);
  auto* co = new btCollisionObject();
  co->setCollisionShape(s);
  co->setFriction(kFriction);
  co->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                        (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  co->setActivationState(DISABLE_DEACTIVATION);
  co->setUserPointer(o);
  o->object = co;
  return o;
}

BackendObject* PhysicsBackend::CreateBody(std::span<const ShapeDesc> shapes, bool compound, const Vector3& position,
                                          const Quaternion& rotation, float mass, bool kinematic, const void* bodyKey,
                                          void* user) {
  assert(!shapes.empty());
  assert(compound || shapes.size() == 1);
  BackendObject* o = state_->NewObject();
  o->motion = kinematic ? BackendMotion::Kinematic : BackendMotion::Dynamic;
  o->user = user;
  o->bodyKey = bodyKey;
  // Group and mask start empty and gather those of all children: children in groups 1 and 4 give
  // 5. The broadphase thus admits whatever some child may meet, and ChildPairFilter sorts out
  // which one does.
  o->group = 0;
  o->mask = 0;
  btCollisionShape* top = nullptr;
  if (compound) o->compound = new btCompoundShape(false, static_cast<int>(shapes.size()));
  for (const ShapeDesc& desc : shapes) {
    btConvexInternalShape* s = MakeShape(desc);
    TagOwned(*s, desc.group, desc.mask);
    o->owned.push_back(s);
    o->group |= desc.group;
    o->mask |= desc.mask;
    if (compound) o->compound->addChildShape(ToBt(desc.offset, desc.rotation), s);
  }
  // A lone shape is used directly, and its offset and rotation are not applied.
  top = compound ? static_cast<btCollisionShape*>(o->compound) : o->owned[0];
  btVector3 inertia(0, 0, 0);
  // Bullet takes a mass of 0 as immovable, so a dynamic body gets at least 1e-6 and a kinematic
  // one exactly 0.
  float m = kinematic ? 0.0f : std::max(mass, 1e-6f);
  if (!kinematic) top->calculateLocalInertia(m, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, top, inertia);
  info.m_startWorldTransform = ToBt(position, rotation);
  info.m_friction = kFriction;
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  auto* body = new btRigidBody(info);
  // Gravity and drag are applied by the caller each step.
  body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body->setGravity(btVector3(0, 0, 0));
  if (kinematic) {
    // The zero mass has made Bullet flag the body as static. The kinematic flag must replace that
    // one, so that Bullet derives a velocity from its moves and it can push others.
    int flags = body->getCollisionFlags();
    flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
    body->setCollisionFlags(flags);
    body->setActivationState(DISABLE_DEACTIVATION);
  }
  body->setUserPointer(o);
  o->object = body;
  o->body = body;
  return o;
}

// For an object that is already in the world and not leaving, Commit ignores the entry.
void PhysicsBackend::Add(BackendObject* o) {
  if (o->pendingAdd) return;
  o->pendingAdd = true;
  state_->entering.push_back(o);
}

void PhysicsBackend::Destroy(BackendObject* o) {
  // Set before the early return, so that an object already queued by Refresh is deleted instead of
  // entering again. The handle stays allocated until Commit.
  o->destroyAfter = true;
  if (o->pendingLeave) return;
  o->pendingLeave = true;
  state_->leaving.push_back(o);
}

// Leaves and re-enters within one Commit, which drops the object's pairs and contact points and
// makes the broadphase search for it afresh.
void PhysicsBackend::Refresh(BackendObject* o) {
  if (!o->inWorld || o->pendingLeave) return;
  o->pendingLeave = true;
  state_->leaving.push_back(o);
  Add(o);
}

// The order is fixed: removals first, so that a refreshed object is out before it enters again;
// then additions, then the pairs of new statics. Deletion comes last because both queues still
// point at the objects.
void PhysicsBackend::Commit() {
  BackendState& s = *state_;
  if (s.leaving.empty() && s.entering.empty()) return;
  bool anyMarked = false;
  for (BackendObject* o : s.leaving) {
    o->marked = o->inWorld;
    anyMarked |= o->marked;
  }
  if (anyMarked) s.RemoveMarked(s.leaving);
  for (BackendObject* o : s.leaving) {
    o->pendingLeave = false;
    if (o->destroyAfter) {
      o->pendingAdd = false;  // its entry in `entering` is skipped below
    }
  }
  // Static colliders never pair with each other, so they go in without the
  // broadphase's search for overlaps; the moving objects look for the new
  // ones afterwards, which is far less work when a whole model appears.
  bool anyStatic = false;
  for (BackendObject* o : s.entering) {
    if (o->destroyAfter || !o->pendingAdd) continue;
    o->pendingAdd = false;
    if (o->inWorld) continue;
    bool isStatic = o->motion == BackendMotion::Static;
    // Set per object, because moving ones in the same batch do need the search.
    s.broadphase.m_deferedcollide = isStatic;
    s.Insert(o);
    if (isStatic) s.SettleStatic(o);
    o->fresh = isStatic;
    anyStatic |= isStatic;
  }
  // Has to be off before the next step, where the broadphase reads it as well.
  s.broadphase.m_deferedcollide = false;
  if (anyStatic) s.PairFreshStatics();
  for (BackendObject* o : s.entering) o->fresh = false;
  for (BackendObject* o : s.leaving)
    if (o->destroyAfter) s.Free(o);
  s.leaving.clear();
  s.entering.clear();
}

bool PhysicsBackend::InWorld(const BackendObject* o) const {
  return o->inWorld;
}

// Writes through to the live proxy, so cached pairs are judged by the new bits at the next step.
// It makes no pairs: one refused earlier needs a new broadphase search, such as Refresh brings. A
// follower's shape tag is kept equal, as the child filter reads the tag and not the proxy.
void PhysicsBackend::SetFilter(BackendObject* o, uint32_t group, uint32_t mask) {
  o->group = group;
  o->mask = mask;
  if (btBroadphaseProxy* p = o->object->getBroadphaseHandle()) {
    p->m_collisionFilterGroup = static_cast<int>(group);
    p->m_collisionFilterMask = static_cast<int>(mask);
  }
  if (o->motion == BackendMotion::Follower && !o->owned.empty()) TagOwned(*o->owned[0], group, mask);
}

// Changes the tag of one child only; the object's group and mask, which cover all of them, stay as
// they are. The early return spares an unchanged child the Refresh below.
void PhysicsBackend::SetChildFilter(BackendObject* o, int child, uint32_t group, uint32_t mask) {
  btConvexInternalShape* s = o->owned[static_cast<size_t>(child)];
  if (static_cast<uint32_t>(s->getUserIndex()) == group && static_cast<uint32_t>(s->getUserIndex2()) == mask) return;
  TagOwned(*s, group, mask);
  // A compound keeps the contact points of a child pair it stops testing:
  // re-entering the world drops them.
  if (o->compound && o->owned.size() > 1) Refresh(o);
}

uint32_t PhysicsBackend::Group(const BackendObject* o) const {
  return o->group;
}
uint32_t PhysicsBackend::Mask(const BackendObject* o) const {
  return o->mask;
}

void PhysicsBackend::SetStaticShape(BackendObject* o, const ShapeDesc& shape) {
  assert(o->shared);
  uint64_t key;
  // Acquired before the old shape is released: setting the same size again only takes its count
  // from 1 to 2 and back, where the other order would delete the shape and build it anew.
  btCollisionShape* next = state_->AcquireShared(shape, key);
  btCollisionShape* prev = o->shared;
  uint64_t prevKey = o->sharedKey;
  o->object->setCollisionShape(next);
  o->shared = next;
  o->sharedKey = key;
  state_->ReleaseShared(prev, prevKey);
  UpdateAabb(o);
}

// Needs one description per owned shape, in the same order and of the same kind. Child transforms
// are set without updating the bounds, which are then recalculated once. Mass follows because
// inertia depends on the new sizes, and the broadphase box comes last.
void PhysicsBackend::UpdateBodyShapes(BackendObject* o, std::span<const ShapeDesc> shapes, float mass,
                                      bool dropContacts) {
  assert(shapes.size() == o->owned.size());
  for (size_t i = 0; i < shapes.size(); ++i) {
    ResizeShape(*o->owned[i], shapes[i]);
    if (o->compound)
      o->compound->updateChildTransform(static_cast<int>(i), ToBt(shapes[i].offset, shapes[i].rotation), false);
  }
  if (o->compound) o->compound->recalculateLocalAabb();
  if (o->body) SetMass(o, mass);
  UpdateAabb(o);
  if (!dropContacts) return;
  // Discards the contact data but leaves the pairs cached, so the next step computes fresh points
  // for the new sizes.
  if (btBroadphaseProxy* p = o->object->getBroadphaseHandle())
    state_->pairCache.cleanProxyFromPairs(p, &state_->dispatcher);
}

// Zero where torque has no effect: for followers, which have no body, and for kinematic bodies,
// whose mass is 0.
Vector3 PhysicsBackend::InverseInertiaLocal(const BackendObject* o) const {
  return o->body ? FromBt(o->body->getInvInertiaDiagLocal()) : Vector3(0.0f);
}

// A teleport wakes a dynamic body, as what it rested on may be gone. The other mode leaves the
// interpolation transform at the old pose, and for a kinematic body Bullet derives the velocity
// from the gap between the two: a move of 0.1 in a step of 0.02 seconds pushes others at 5 units
// per second.
void PhysicsBackend::SetPose(BackendObject* o, const Vector3& p, const Quaternion& q, PoseMode mode) {
  btTransform t = ToBt(p, q);
  if (o->body && mode == PoseMode::Teleport) {
    o->body->setCenterOfMassTransform(t);
    if (o->motion == BackendMotion::Dynamic) o->body->activate(true);
  } else {
    o->object->setWorldTransform(t);
    if (mode == PoseMode::Teleport) o->object->setInterpolationWorldTransform(t);
  }
  UpdateAabb(o);
}

void PhysicsBackend::GetPose(const BackendObject* o, Vector3& p, Quaternion& q) const {
  const btTransform& t = o->object->getWorldTransform();
  p = FromBt(t.getOrigin());
  // Rebuilt from Bullet's matrix, so the quaternion may come back with the opposite sign, which is
  // the same rotation.
  q = FromBt(t.getRotation());
}

Vector3 PhysicsBackend::LinearVelocity(const BackendObject* o) const {
  return o->body ? FromBt(o->body->getLinearVelocity()) : Vector3(0.0f);
}
Vector3 PhysicsBackend::AngularVelocity(const BackendObject* o) const {
  return o->body ? FromBt(o->body->getAngularVelocity()) : Vector3(0.0f);
}
// Bullet does not wake a sleeping body for this; that takes Activate.
void PhysicsBackend::SetLinearVelocity(BackendObject* o, const Vector3& v) {
  if (o->body) o->body->setLinearVelocity(ToBt(v));
}
void PhysicsBackend::SetAngularVelocity(BackendObject* o, const Vector3& w) {
  if (o->body) o->body->setAngularVelocity(ToBt(w));
}

// Turns a torque in world axes into an angular acceleration; without a body the result is zero.
Vector3 PhysicsBackend::ApplyInverseInertia(const BackendObject* o, const Vector3& v) const {
  if (!o->body) return Vector3(0.0f);
  return FromBt(o->body->getInvInertiaTensorWorld() * ToBt(v));
}

// Inertia comes from the present shape, so this has to run after a resize too. The world tensor is
// refreshed by hand because setMassProps stores only the local one.
void PhysicsBackend::SetMass(BackendObject* o, float mass) {
  if (!o->body || o->motion != BackendMotion::Dynamic) return;
  float m = std::max(mass, 1e-6f);
  btVector3 inertia(0, 0, 0);
  o->body->getCollisionShape()->calculateLocalInertia(m, inertia);
  o->body->setMassProps(m, inertia);
  o->body->updateInertiaTensor();
}

// The sizes are taken from the shapes as they are now, so after a resize this must be called again
// for the sweep to follow.
void PhysicsBackend::SetContinuous(BackendObject* o, bool on) {
  if (!o->body) return;
  if (!on) {
    o->body->setCcdMotionThreshold(0);
    return;
  }
  // Sweep once a step moves the body further than its inner radius.
  btVector3 center;
  btScalar radius;
  o->body->getCollisionShape()->getBoundingSphere(center, radius);
  btScalar inner = radius;
  for (btConvexInternalShape* s : o->owned) {
    // The core plus its margin is the full half extent. A box of (0.5, 0.1, 0.5) has an inner
    // radius of 0.1, so steps longer than 0.1 are swept with a sphere of 0.09. In a compound the
    // smallest child decides.
    btVector3 h = s->getImplicitShapeDimensions() + btVector3(s->getMargin(), s->getMargin(), s->getMargin());
    btScalar r = s->getShapeType() == SPHERE_SHAPE_PROXYTYPE ? static_cast<btSphereShape*>(s)->getRadius()
                                                             : std::min({h.x(), h.y(), h.z()});
    inner = std::min(inner, r);
  }
  o->body->setCcdMotionThreshold(std::max(inner, kMinExtent));
  o->body->setCcdSweptSphereRadius(std::max(inner * 0.9f, kMinExtent));
}

void PhysicsBackend::SetSleepThresholds(BackendObject* o, float linear, float angular) {
  if (o->body) o->body->setSleepingThresholds(linear, angular);
}

bool PhysicsBackend::IsActive(const BackendObject* o) const {
  return o->object->isActive();
}

// Kinematic bodies and followers never deactivate and statics have no motion to resume, so only
// dynamic bodies are woken.
void PhysicsBackend::Activate(BackendObject* o) {
  if (o->motion == BackendMotion::Dynamic) o->object->activate(true);
}

// Sets both transforms to one pose, so that no velocity is derived from the jump. Unlike a
// teleport through SetPose it does not activate the body, so a sleeping one stays asleep.
void PhysicsBackend::Place(BackendObject* o, const Vector3& p, const Quaternion& q) {
  const btTransform t = ToBt(p, q);
  o->object->setWorldTransform(t);
  o->object->setInterpolationWorldTransform(t);
  UpdateAabb(o);
}

// Shortens the wait by moving Bullet's rest timer forward. With a delay of 0.5, a body that has
// rested for 0.5 seconds gets its timer set to 2, and Bullet lets it sleep once further rest takes
// it past that. If it moves fast again first, Bullet resets the timer as usual. The object must
// have a body.
void PhysicsBackend::HastenSleep(BackendObject* o, float delay) {
  btRigidBody* b = o->body;
  // Bullet's own delay is the engine's longest one.
  static_assert(kSleepDelay == 2.0f, "gDeactivationTime is Bullet's default");
  if (b->getActivationState() != ACTIVE_TAG) return;
  const btScalar rested = b->getDeactivationTime();
  if (rested >= delay && rested < gDeactivationTime) b->setDeactivationTime(gDeactivationTime);
}

void PhysicsBackend::Sleep(BackendObject* o) {
  if (o->motion != BackendMotion::Dynamic) return;
  // The velocities are cleared first, or the body would resume its old motion when woken.
  o->body->setLinearVelocity(btVector3(0, 0, 0));
  o->body->setAngularVelocity(btVector3(0, 0, 0));
  o->body->setActivationState(ISLAND_SLEEPING);
}

// Adds the step's velocity changes before scaling by the drag factors: a speed of 0 with a change
// of 2 and a factor of 0.5 becomes 1. Spin above the limit is shortened with its axis kept, so 14
// with a limit of 7 is halved. Returns false for a sleeping body and then leaves velocityBefore
// unset. The object must have a body.
bool PhysicsBackend::Integrate(BackendObject* o, const Vector3& dv, const Vector3& dw, float linearFactor,
                               float angularFactor, float maxAngular, Vector3& velocityBefore) {
  btRigidBody* b = o->body;
  if (!b->isActive()) return false;
  btVector3 v = b->getLinearVelocity();
  velocityBefore = FromBt(v);
  v = (v + ToBt(dv)) * linearFactor;
  btVector3 w = (b->getAngularVelocity() + ToBt(dw)) * angularFactor;
  btScalar len2 = w.length2();
  if (len2 > maxAngular * maxAngular) w *= maxAngular / btSqrt(len2);
  b->setLinearVelocity(v);
  b->setAngularVelocity(w);
  return true;
}

void PhysicsBackend::Step(float dt) {
  // No sub-steps: the step is exactly dt.
  state_->world.stepSimulation(dt, 0, dt);
}

void PhysicsBackend::UpdateAabbs() {
  state_->world.updateAabbs();
}

// Each change of pose or size has to end here, because the regular update passes over sleeping
// objects and would leave their boxes behind. Outside the world there is no proxy; entering
// computes the box.
void PhysicsBackend::UpdateAabb(BackendObject* o) {
  if (o->inWorld) state_->world.updateSingleAabb(o->object);
}

void PhysicsBackend::ForEachContact(ContactVisitor visit, void* context) const {
  btCollisionDispatcher& d = state_->dispatcher;
  int n = d.getNumManifolds();
  RawContact c;
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    // Overlapping boxes can have a manifold without any contact point.
    if (points == 0) continue;
    BackendObject* a = ObjectOf(m->getBody0());
    BackendObject* b = ObjectOf(m->getBody1());
    int childrenA = a->compound ? a->compound->getNumChildShapes() : 1;
    int childrenB = b->compound ? b->compound->getNumChildShapes() : 1;
    c.userA = a->user;
    c.userB = b->user;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      // The index names a child only when that side is a compound. Other sides, and an index out
      // of range, report child 0.
      c.childA = a->compound && p.m_index0 >= 0 && p.m_index0 < childrenA ? p.m_index0 : 0;
      c.childB = b->compound && p.m_index1 >= 0 && p.m_index1 < childrenB ? p.m_index1 : 0;
      c.pointOnA = FromBt(p.getPositionWorldOnA());
      c.pointOnB = FromBt(p.getPositionWorldOnB());
      c.normalOnB = FromBt(p.m_normalWorldOnB);
      // Bullet also keeps points that are slightly apart, so this can be positive; the visitor
      // decides what counts as touching.
      c.distance = p.getDistance();
      visit(context, c);
    }
  }
}

namespace {

struct AabbVisitor : btBroadphaseAabbCallback {
  ObjectVisitor visit;
  void* context;
  AabbVisitor(ObjectVisitor v, void* c) : visit(v), context(c) {}
  bool process(const btBroadphaseProxy* proxy) override {
    visit(context, ObjectOf(proxy)->user);
    return true;
  }
};

struct RayVisitor : btBroadphaseRayCallback {
  ObjectVisitor visit;
  void* context;
  RayVisitor(ObjectVisitor v, void* c) : visit(v), context(c) {}
  bool process(const btBroadphaseProxy* proxy) override {
    visit(context, ObjectOf(proxy)->user);
    return true;
  }
};

}  // namespace

// Reports by broadphase box alone: triggers are included and groups and masks are not consulted,
// so the visitor does the selecting and the exact test.
void PhysicsBackend::QueryAabb(const Vector3& lo, const Vector3& hi, ObjectVisitor visit, void* context) const {
  AabbVisitor cb(visit, context);
  state_->broadphase.aabbTest(ToBt(lo), ToBt(hi), cb);
}

// Finds objects whose boxes, widened by `pad` on each side, meet the segment. A zero pad serves a
// plain ray, while a swept sphere needs its radius on each axis. Objects come in tree order, not
// by distance.
void PhysicsBackend::QueryRay(const Vector3& from, const Vector3& to, const Vector3& pad, ObjectVisitor visit,
                              void* context) const {
  Vector3 delta = to - from;
  float length = glm::length(delta);
  if (length < 1e-6f) {
    QueryAabb(from - pad, from + pad, visit, context);
    return;
  }
  Vector3 dir = delta / length;
  RayVisitor cb(visit, context);
  for (int i = 0; i < 3; ++i) {
    cb.m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
    cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
  }
  // The direction has unit length, so the limit is in world units.
  cb.m_lambda_max = length;
  state_->broadphase.rayTest(ToBt(from), ToBt(to), cb, ToBt(-pad), ToBt(pad));
}

// Objects still waiting in the queue are not counted until Commit.
int PhysicsBackend::objectCount() const {
  return state_->world.getNumCollisionObjects();
}
// Counts pairs whose boxes overlap, whether or not the shapes touch.
int PhysicsBackend::pairCount() const {
  return state_->pairCache.getNumOverlappingPairs();
}

}  // namespace engine::detail
