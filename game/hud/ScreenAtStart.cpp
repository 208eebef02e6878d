/*
 * Switches to the chosen panel on Start, unless that is panel 1.
 */
#include "game/hud/ScreenAtStart.h"

#include "game/hud/UIManager.h"

namespace kestrabo {

void ScreenAtStart::Start() {
  if (myUIManager && panelIndex != 1) myUIManager->ChangeToPanel(panelIndex);
}

}  // namespace kestrabo
