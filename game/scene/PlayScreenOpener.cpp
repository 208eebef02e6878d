/*
 * Starts the UI manager's show routine once, or does nothing without a manager.
 */
#include "game/scene/PlayScreenOpener.h"

#include "game/hud/UIManager.h"

namespace kestrabo {

void PlayScreenOpener::Start() {
  if (myUIManager) StartRoutine(myUIManager->ShowHidePowerUpsAndMoneySubPanel(true));
}

}  // namespace kestrabo
