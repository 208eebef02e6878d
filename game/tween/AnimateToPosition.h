#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"

namespace kestrabo {

// Moves a transform toward a point at a steady speed, on game time.
class AnimateToPosition : public engine::Component {
 public:
  engine::Transform* ToAnimate = nullptr;  // unset: this component's own transform
  float speed = 1.0f;                      // units per second

  // Moves until the point is within 0.01 in the x-y plane (depth is not
  // compared), then snaps onto it exactly.
  engine::Routine AnimatePositionTo(engine::Vector3 GoToPosition);

 private:
  static engine::Routine Move(engine::Ref<AnimateToPosition> self, engine::Ref<engine::SceneObject> target,
                              engine::Vector3 GoToPosition);
};

}  // namespace kestrabo
