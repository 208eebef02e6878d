/*
 * Holds each object's position, rotation and scale relative to its parent, and works out
 * world-space values from them on demand. The local setters store their fields and mark the whole
 * subtree stale through Changed; the cached world matrix and rotation are rebuilt, ancestors
 * first, when next read. World-space setters convert into the parent's space and end in the local
 * ones. Reparenting must keep parent_ and the parent's children_ in step, and finishes with
 * Changed and a call to the owner.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/SceneObject.h"
#include "engine/math/Euler.h"

namespace engine {

// Walks the whole subtree even where it is already dirty, because hasChanged and version_ must
// record this change too.
void Transform::MarkDirty() {
  dirty_ = true;
  hasChanged = true;
  version_++;
  for (Transform* c : children_) c->MarkDirty();
}

// The listener runs after the marking, so world values it reads are fresh. It is called for this
// transform alone, not for the descendants marked with it.
void Transform::Changed() {
  MarkDirty();
  if (listener_) listener_->OnTransformChanged(*this);
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Changed();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q;
  Changed();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  Changed();
}
// Stores both before one Changed, so the subtree is walked and the listener called once, not
// twice.
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = q;
  Changed();
}

Matrix4x4 Transform::localMatrix() const {
  // Translation * rotation * scale, written out: the same numbers as the
  // three matrices multiplied, for a fraction of the work (falling voxels
  // need it every frame).
  Matrix4x4 m = glm::mat4_cast(localRotation_);
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = Vector4(localPosition_, 1.0f);
  return m;
}

// Although const, this refills the cache. The parent's matrix is asked for first, which cleans
// stale ancestors on the way. Rotation is multiplied separately, so scale in the matrix never has
// to be taken out of it.
const Matrix4x4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    const Matrix4x4 local = localMatrix();
    if (parent_) {
      world_ = parent_->localToWorldMatrix() * local;
      worldRotation_ = parent_->rotation() * localRotation_;
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  // Called only to bring worldRotation_ up to date.
  localToWorldMatrix();
  return worldRotation_;
}

// Multiplies scales axis by axis and ignores rotation, so it is inexact under uneven scaling. With
// a parent scaled (2, 1, 1) and a child turned 90 degrees about z, the child's y axis is the one
// stretched, yet the result is still (2, 1, 1).
Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return parent_->lossyScale() * localScale_;
}

void Transform::SetPosition(const Vector3& p) {
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  SetLocalPosition(parent_->InverseTransformPoint(p));
}

void Transform::SetRotation(const Quaternion& q) {
  if (!parent_) {
    SetLocalRotation(q);
    return;
  }
  // World rotation is parent * local, so the parent's inverse goes on the left.
  SetLocalRotation(glm::inverse(parent_->rotation()) * q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  if (!parent_) {
    SetLocalPositionAndRotation(p, q);
    return;
  }
  SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), glm::inverse(parent_->rotation()) * q);
}

Vector3 Transform::eulerAngles() const {
  return EulerFromQuaternion(rotation());
}
Vector3 Transform::localEulerAngles() const {
  return EulerFromQuaternion(localRotation_);
}
void Transform::SetEulerAngles(const Vector3& d) {
  SetRotation(QuaternionFromEuler(d));
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
  SetLocalRotation(QuaternionFromEuler(d));
}

Vector3 Transform::Forward() const {
  return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::Right() const {
  return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::Up() const {
  return rotation() * Vector3(0, 1, 0);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
// Uses rotation alone: position and scale do not affect a direction.
Vector3 Transform::TransformDirection(const Vector3& d) const {
  return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  SetRotation(LookRotation(target - position(), up));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
  // Multiplying on the right turns about the object's own axes; on the left it would turn about
  // the parent's.
  SetLocalRotation(localRotation_ * QuaternionFromEuler(eulerDegrees));
}

// Works in world space, and axis must not be zero since it is normalized. Turning (0, 0, 1) by 90
// degrees about y through the origin gives (1, 0, 0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  Vector3 p = position();
  SetPositionAndRotation(point + q * (p - point), q * rotation());
}

// Only unlinks; the caller has to call Changed afterwards.
void Transform::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // A cycle would make the walks up and down the tree endless. IsChildOf also counts the transform
  // itself, so this covers self-parenting.
  assert(!newParent || !newParent->IsChildOf(*this));
  // Read before Detach, while the old parent still counts.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Detach();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(wp);
      localRotation_ = glm::inverse(parent_->rotation()) * wr;
      Vector3 ps = parent_->lossyScale();
      // A world scale of 6 under a parent scale of 2 gives 3; a parent scale of 0 gives 0 instead
      // of a division by zero.
      localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  Changed();
  owner_.OnParentChanged();
}

// Moves many transforms in three passes: record world values, strip each old parent's list once,
// then attach in the order of items. This spares a search and erase per item.
void Transform::SetParentAll(std::span<Transform* const> items, Transform* newParent, bool worldPositionStays) {
  struct Move {
    Transform* t;
    Vector3 p, s;
    Quaternion r;
  };
  std::vector<Move> moves;
  std::vector<Transform*> oldParents;
  moves.reserve(items.size());
  for (Transform* t : items) {
    // moving_ also makes a transform listed twice move once.
    if (t->parent_ == newParent || t->moving_) continue;
    assert(!newParent || !newParent->IsChildOf(*t));
    t->moving_ = true;
    if (worldPositionStays)
      moves.push_back({t, t->position(), t->lossyScale(), t->rotation()});
    else
      moves.push_back({t, Vector3(0.0f), Vector3(1.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f)});
    // compacting_ keeps an old parent shared by several items from being collected twice.
    if (Transform* old = t->parent_; old && !old->compacting_) {
      old->compacting_ = true;
      oldParents.push_back(old);
    }
  }
  for (Transform* old : oldParents) {
    std::erase_if(old->children_, [](const Transform* c) { return c->moving_; });
    old->compacting_ = false;
  }
  for (const Move& m : moves) {
    Transform& t = *m.t;
    t.moving_ = false;
    t.parent_ = newParent;
    if (newParent) newParent->children_.push_back(&t);
    if (worldPositionStays) {
      if (newParent) {
        t.localPosition_ = newParent->InverseTransformPoint(m.p);
        t.localRotation_ = glm::inverse(newParent->rotation()) * m.r;
        const Vector3 ps = newParent->lossyScale();
        t.localScale_ =
            Vector3(ps.x != 0 ? m.s.x / ps.x : 0, ps.y != 0 ? m.s.y / ps.y : 0, ps.z != 0 ? m.s.z / ps.z : 0);
      } else {
        t.localPosition_ = m.p;
        t.localRotation_ = m.r;
        t.localScale_ = m.s;
      }
    }
    t.Changed();
    t.owner_.OnParentChanged();
  }
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  s.push_back(this);
  // Sibling order does not enter the world matrix, so the subtree stays clean and the listener is
  // not called.
  hasChanged = true;
  version_++;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace engine
