/*
 * Forwards a component's lookups and routine calls to its owner and the owner's runtime, passing
 * the component itself as the host of its routines.
 */
#include "engine/core/Component.h"

#include <cassert>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::~Component() {
  // A component without an owner has no runtime to reach.
  if (routineCount_ > 0 && owner_) owner_->runtime().routines().StopAll(this);
}

Transform& Component::transform() const {
  return owner_->transform();
}
Runtime& Component::runtime() const {
  return owner_->runtime();
}
Scene& Component::scene() const {
  return owner_->scene();
}
const Time& Component::time() const {
  return owner_->runtime().time();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // enabled_ already holds the new value here, so isActiveAndEnabled answers with it during the
  // refresh.
  owner_->RefreshComponent(*this);
}

// Worked out afresh from the current flags, unlike live_, which StartRoutine goes by.
bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // An inactive host cannot run routines, as the routine would stop at once.
  if (!live_) return {};
  return runtime().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  runtime().routines().Stop(handle);
}
void Component::StopAllRoutines() {
  runtime().routines().StopAll(this);
}
bool Component::IsRoutineRunning(RoutineHandle handle) const {
  return runtime().routines().IsRunning(handle);
}

}  // namespace engine
