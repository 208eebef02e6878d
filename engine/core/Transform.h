#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/TransformListener.h"
#include "engine/math/MathTypes.h"

namespace engine {

class SceneObject;

// Local position / rotation / scale with a parent and children. World values
// are derived lazily and only recomputed after something above changed.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return owner_; }

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  // Euler angles in degrees, each in 0..360.
  Vector3 eulerAngles() const;
  Vector3 localEulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 Forward() const;
  Vector3 Right() const;
  Vector3 Up() const;

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));
  void Rotate(const Vector3& eulerDegrees);  // about local axes
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  // Local position, rotation and scale as one matrix (to the parent's space).
  Matrix4x4 localMatrix() const;

  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  // SetParent for many transforms at once, with the same result as calling
  // it on each in turn: each old parent's child list is compacted in one
  // pass, so moving thousands of children costs linear time, not quadratic.
  static void SetParentAll(std::span<Transform* const> items, Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;
  Transform* root();

  // Set on every change of this transform or one above it; callers clear it.
  bool hasChanged = true;
  // Bumped on every change of this transform or one above it.
  uint32_t version() const { return version_; }
  // One listener at most (see TransformListener); nullptr removes it.
  void SetListener(TransformListener* listener) { listener_ = listener; }
  TransformListener* listener() const { return listener_; }

 private:
  friend class Scene;
  void MarkDirty();
  // A change of this transform itself: dirty, and its listener told.
  void Changed();
  void Detach();

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  TransformListener* listener_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
  mutable Matrix4x4 world_{1.0f};
  mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool dirty_ = false;
  bool moving_ = false;      // in a SetParentAll batch
  bool compacting_ = false;  // loses children in a SetParentAll batch
  uint32_t version_ = 0;
};

}  // namespace engine
