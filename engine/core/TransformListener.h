#pragma once

namespace engine {

class Transform;

// Told when a transform's own place changes: its local position, rotation
// or scale, or its parent. A move of a transform above it is not told, so a
// listener that keeps values relative to the parent hears only what makes
// them stale.
class TransformListener {
 public:
  virtual void OnTransformChanged(Transform& transform) = 0;

 protected:
  ~TransformListener() = default;
};

}  // namespace engine
