/*
 * Ends the object it sits on, either by destroying it or by switching it inactive for later use.
 */
#include "game/panels/DeactivateByAnimEvent.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace kestrabo {

void DeactivateByAnimEvent::Deactivate() {
  scene().Destroy(gameObject());
}

void DeactivateByAnimEvent::DeactivateNotDestroy() {
  gameObject().SetActive(false);
}

}  // namespace kestrabo
