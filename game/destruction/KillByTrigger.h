#pragma once
#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace kestrabo {

// A zone that makes whatever enters it shrink away and disappear. Every
// entry counts, also of an object already shrinking.
class KillByTrigger : public engine::Component {
 public:
  static constexpr float kShrinkTime = 0.5f;  // seconds, on the tweens' real-time clock

  void OnTriggerEnter(engine::Collider& other) override;
  // Shrinks the transform to nothing, then deactivates its object.
  static engine::Routine ScaleDownAndDisable(engine::Transform* myTransform);
};

}  // namespace kestrabo
