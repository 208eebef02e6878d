/*
 * Copies the watched transform's world rotation in Update, once for each flagged change.
 */
#include "game/panels/FolowRotations.h"

#include "engine/core/Transform.h"

namespace kestrabo {

void FolowRotations::Update() {
  if (!ToFolow || !ToFolow->hasChanged) return;
  ToFolow->hasChanged = false;
  transform().SetRotation(ToFolow->rotation());
}

}  // namespace kestrabo
