/*
 * Turns the backend's contact points into enter events and hands them to components.
 * CollectContacts gathers the touches of a step, groups them by collider pair and compares the
 * pairs with those of the previous step; BuildEvent queues an event for a new pair that somebody
 * handles. DispatchEvents then runs the callbacks through Deliver, first for side a, then for side
 * b. The queue holds Ref handles and copied contact points in place of slots, because callbacks
 * may remove colliders while later events still wait.
 */
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {

// Points this far apart still count as touching (a small contact offset).
constexpr float kContactOffset = 0.01f;

}  // namespace

// A chunk or a body is one backend object with many colliders, so the child index picks the slot
// and must match the order of children or solids. An index out of range gives nullptr, and
// CollectContacts skips that contact.
ColliderSlot* WorldImpl::SlotOf(void* user, int child) const {
  auto* u = static_cast<ProxyUser*>(user);
  if (u->type == ProxyUser::Type::Collider) return static_cast<ColliderSlot*>(u);
  if (u->type == ProxyUser::Type::Structure) {
    auto* c = static_cast<StructureChunk*>(u);
    if (child < 0 || static_cast<size_t>(child) >= c->children.size()) return nullptr;
    return c->children[static_cast<size_t>(child)];
  }
  auto* r = static_cast<BodyRecord*>(u);
  if (child < 0 || static_cast<size_t>(child) >= r->solids.size()) return nullptr;
  return r->solids[static_cast<size_t>(child)];
}

bool WorldImpl::HasHandler(const ColliderSlot& s, uint32_t bit) const {
  for (const auto& c : s.object->components())
    if (c->handlers() & bit) return true;
  if (s.body && s.body->object != s.object)
    for (const auto& c : s.body->object->components())
      if (c->handlers() & bit) return true;
  return false;
}

void WorldImpl::CollectContacts() {
  touches_.clear();
  backend_.ForEachContact(
      [](void* context, const RawContact& c) {
        auto& self = *static_cast<WorldImpl*>(context);
        if (c.distance > kContactOffset) return;
        ColliderSlot* a = self.SlotOf(c.userA, c.childA);
        ColliderSlot* b = self.SlotOf(c.userB, c.childB);
        if (!a || !b || a == b) return;
        Touch t;
        t.point = (c.pointOnA + c.pointOnB) * 0.5f;
        t.normal = c.normalOnB;
        t.separation = c.distance;
        // The lower id becomes a, so a pair has one key whichever way round it is reported: ids 7
        // and 3 give 3 in the high half and 7 in the low half. The normal is turned with the swap
        // to stay the one on b.
        if (a->id > b->id) {
          std::swap(a, b);
          t.normal = -t.normal;
        }
        t.a = a;
        t.b = b;
        t.key = (static_cast<uint64_t>(a->id) << 32) | b->id;
        // std::sort is not stable; the sequence number keeps a pair's points in the order they
        // were reported.
        t.seq = static_cast<uint32_t>(self.touches_.size());
        self.touches_.push_back(t);
      },
      this);
  std::sort(touches_.begin(), touches_.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.seq < y.seq; });

  // Pairs are compared with the last step's: only new ones make events.
  touchingNext_.clear();
  events_.clear();
  eventContacts_.clear();
  // Both key lists are sorted, so one forward walk finds the new pairs. With 3 and 8 remembered
  // and 3, 5 and 8 now, only 5 makes an event.
  size_t old = 0;
  for (size_t i = 0; i < touches_.size();) {
    size_t end = i;
    uint64_t key = touches_[i].key;
    while (end < touches_.size() && touches_[end].key == key) ++end;
    // Recorded even if nobody handles the pair, so a handler added while the two still touch gets
    // no late enter event.
    touchingNext_.push_back(key);
    while (old < touching_.size() && touching_[old] < key) ++old;
    if (old == touching_.size() || touching_[old] != key) BuildEvent(&touches_[i], &touches_[end]);
    i = end;
  }
  touching_.swap(touchingNext_);
}

void WorldImpl::BuildEvent(const Touch* begin, const Touch* end) {
  ColliderSlot* a = begin->a;
  ColliderSlot* b = begin->b;
  bool trigger = a->trigger || b->trigger;
  uint32_t bit = trigger ? kHandlesTriggerEnter : kHandlesCollisionEnter;
  if (!HasHandler(*a, bit) && !HasHandler(*b, bit)) return;
  PendingEvent e;
  e.a = Ref<Collider>(a->collider);
  e.b = Ref<Collider>(b->collider);
  // Left empty when the body sits on the collider's own object, or Deliver would call the same
  // components twice.
  if (a->body && a->body->object != a->object) e.bodyObjectA = Ref<SceneObject>(a->body->object);
  if (b->body && b->body->object != b->object) e.bodyObjectB = Ref<SceneObject>(b->body->object);
  // The step has already changed the current velocity by now, so the speed of the impact is the
  // one saved before it.
  if (a->body && a->body->backend) e.velocityA = a->body->velocityBeforeStep;
  if (b->body && b->body->backend) e.velocityB = b->body->velocityBeforeStep;
  e.trigger = trigger;
  e.contactBegin = static_cast<int>(eventContacts_.size());
  if (!trigger) {
    for (const Touch* t = begin; t != end; ++t) {
      ContactPoint p;
      p.point = t->point;
      p.normal = t->normal;
      p.separation = t->separation;
      p.thisCollider = a->collider;
      p.otherCollider = b->collider;
      eventContacts_.push_back(p);
    }
  }
  e.contactCount = static_cast<int>(eventContacts_.size()) - e.contactBegin;
  events_.push_back(std::move(e));
}

void WorldImpl::Deliver(Collider& receiver, SceneObject* bodyObject, uint32_t bit, const PendingEvent& e, bool sideA) {
  Collider* other = sideA ? e.b.get() : e.a.get();
  if (!other) return;
  if (!e.trigger) {
    collision_.collider = other;
    collision_.gameObject = &other->gameObject();
    collision_.rigidbody = other->attachedRigidbody();
    // The receiver's own velocity minus the other's: with a at -5 and b at 1 along an axis, a is
    // told -6 and b is told 6.
    collision_.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
    collision_.contacts.clear();
    for (int i = 0; i < e.contactCount; ++i) {
      ContactPoint p = eventContacts_[static_cast<size_t>(e.contactBegin + i)];
      if (!sideA) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
      }
      collision_.contacts.push_back(p);
    }
  }
  SceneObject* targets[2] = {&receiver.gameObject(), bodyObject};
  for (SceneObject* target : targets) {
    if (!target) continue;
    // Index loop: a callback may add components.
    const auto& components = target->components();
    for (size_t i = 0; i < components.size(); ++i) {
      Component& c = *components[i];
      if (!(c.handlers() & bit) || !c.isActiveAndEnabled()) continue;
      if (e.trigger)
        c.OnTriggerEnter(*other);
      else
        c.OnCollisionEnter(collision_);
    }
  }
}

void WorldImpl::DispatchEvents() {
  for (size_t i = 0; i < events_.size(); ++i) {
    const PendingEvent& e = events_[i];
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    // A collider switched off by an earlier event of this step takes no part in later ones.
    if (!a || !b || !a->slot_ || !b->slot_) continue;
    uint32_t bit = e.trigger ? kHandlesTriggerEnter : kHandlesCollisionEnter;
    SceneObject* bodyA = e.bodyObjectA.get();
    SceneObject* bodyB = e.bodyObjectB.get();
    // Both sides hear of the pair even when the first one switches things off.
    Deliver(*a, bodyA, bit, e, true);
    if (Collider* bb = e.b.get()) Deliver(*bb, bodyB, bit, e, false);
  }
  events_.clear();
}

}  // namespace engine::detail
