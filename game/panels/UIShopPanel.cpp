#include "game/panels/UIShopPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/panels/UIShopSubPanel.h"

namespace kestrabo {

// ThisPanel goes first: EnablePanel starts its animation only if the page is active and enabled by
// then.
void UIShopPanel::OpenPanel() {
  if (ThisPanel) ThisPanel->gameObject().SetActive(true);
  if (CustomizePanel) CustomizePanel->EnablePanel();
}

}  // namespace kestrabo
