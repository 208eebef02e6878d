/*
 * Switches two images in opposition according to one flag, skipping whichever is not set.
 */
#include "game/hud/LockedGun.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace kestrabo {

void LockedGun::Lock(bool lockValue) {
  if (lockedImage) lockedImage->gameObject().SetActive(lockValue);
  if (unlockedImage) unlockedImage->gameObject().SetActive(!lockValue);
}

}  // namespace kestrabo
