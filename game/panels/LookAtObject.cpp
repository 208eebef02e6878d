/*
 * Turns the object to its target when the target's change flag is set, then overrides the locked
 * angles.
 */
#include "game/panels/LookAtObject.h"

#include "engine/core/Transform.h"
#include "engine/math/Euler.h"

namespace kestrabo {

void LookAtObject::Update() {
  if (!Target || !Target->hasChanged) return;
  Target->hasChanged = false;
  Face();
}

// Does not look at the change flag, so it works at any time.
void LookAtObject::Face() {
  if (!Target) return;
  transform().LookAt(Target->position());
  engine::Vector3 angles = transform().localEulerAngles();
  if (lockX) angles.x = InitialRotation.x;
  if (lockY) angles.y = InitialRotation.y;
  if (lockZ) angles.z = InitialRotation.z;
  transform().SetEulerAngles(angles);
}

}  // namespace kestrabo
