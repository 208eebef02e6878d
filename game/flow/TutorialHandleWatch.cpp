/*
 * Forwards a finger's press on the handle to the tutorial, but only while its demonstration is
 * running.
 */
#include "game/flow/TutorialHandleWatch.h"

#include "engine/ui/PointerEventData.h"
#include "game/flow/TutorialManager.h"

namespace kestrabo {

void TutorialHandleWatch::OnPointerDown(const engine::PointerEventData& eventData) {
  // Pointer -1 is the demonstration's own.
  if (tutorial && eventData.pointerId != -1 && tutorial->Demonstrating()) tutorial->PlayerTookTheHandle();
}

}  // namespace kestrabo
