#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

namespace kestrabo {

// Glides a transform onto another one (position, rotation, local scale)
// with a smooth start and stop, on game time. The target is read every
// frame, so a moving target is followed.
class AnimateToTransform : public engine::Component {
 public:
  engine::Transform* AnimatedTransform = nullptr;  // unset: this component's own transform
  float inTime = 1.0f;                             // seconds

  engine::Routine AnimateTransformTo(engine::Transform& GoToTransform);

 private:
  static engine::Routine Glide(engine::Ref<AnimateToTransform> self, engine::Ref<engine::SceneObject> moved,
                               engine::Ref<engine::SceneObject> goal);
};

}  // namespace kestrabo
