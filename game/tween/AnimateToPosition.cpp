/*
 * Moves an object to a fixed point in steps of speed times frame time, then places it there
 * exactly. The object is chosen when the routine is built; the speed is read again every frame.
 */
#include "game/tween/AnimateToPosition.h"

#include <cmath>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Waits.h"
#include "engine/time/Time.h"

namespace kestrabo {

namespace {

// Steps without passing the target: from 0 to 10 with a step of 4 it gives 4, 8, then 10. The test
// for zero distance keeps a negative step from dividing by zero.
engine::Vector3 MoveTowards(const engine::Vector3& current, const engine::Vector3& target, float maxDistance) {
  const engine::Vector3 delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + delta / distance * maxDistance;
}

}  // namespace

engine::Routine AnimateToPosition::AnimatePositionTo(engine::Vector3 GoToPosition) {
  engine::Transform& moved = ToAnimate ? *ToAnimate : transform();
  return Move(engine::Ref<AnimateToPosition>(this), engine::Ref<engine::SceneObject>(&moved.gameObject()),
              GoToPosition);
}

// The routine may run on another component than this mover, so the mover
// and the moved object are held weakly and checked every frame.
engine::Routine AnimateToPosition::Move(engine::Ref<AnimateToPosition> self, engine::Ref<engine::SceneObject> target,
                                        engine::Vector3 GoToPosition) {
  for (;;) {
    if (!self || !target) co_return;
    engine::Transform& t = target->transform();
    const engine::Vector3 p = t.position();
    const float dx = GoToPosition.x - p.x;
    const float dy = GoToPosition.y - p.y;
    // A point that differs only in depth counts as reached, so the snap below covers that
    // difference in one step.
    if (std::sqrt(dx * dx + dy * dy) < 0.01f) break;
    t.SetPosition(MoveTowards(p, GoToPosition, self->speed * self->time().deltaTime));
    co_await engine::NextFrame{};
  }
  // No wait lies between the check at the top of the loop and this line, so the target is still
  // alive.
  target->transform().SetPosition(GoToPosition);
  co_await engine::NextFrame{};
}

}  // namespace kestrabo
