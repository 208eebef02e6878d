#include "game/destruction/KillByTrigger.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

void KillByTrigger::OnTriggerEnter(engine::Collider& other) {
  StartRoutine(ScaleDownAndDisable(&other.transform()));
}

engine::Routine KillByTrigger::ScaleDownAndDisable(engine::Transform* myTransform) {
  if (!myTransform) co_return;
  // The object may be destroyed while it shrinks; the tween holds it weakly too.
  engine::Ref<engine::SceneObject> target(&myTransform->gameObject());
  auto shrink = tween::AnimateLocalScale(*myTransform, kShrinkTime, engine::Vector3(0.0f));
  co_await shrink->Run();
  if (target) target->SetActive(false);
}

}  // namespace kestrabo
