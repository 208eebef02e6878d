#include "game/scene/FreeCoinsButton.h"

#include "engine/ui/CanvasGroup.h"
#include "game/economy/SaveLoadManager.h"
#include "game/services/AdsManager.h"

namespace kestrabo {

void FreeCoinsButton::Press() {
  if (!ads || !powerUp || !saveLoad) return;
  SaveLoadManager* pay = saveLoad;
  PowerUp* button = powerUp;
  ads->RequestRewarded([pay, button] { pay->FreeMoneyAd(button); });
}

// Every frame, since the shop's refresh makes the button clickable again.
void FreeCoinsButton::LateUpdate() {
  if (ads || !group) return;
  group->interactable = false;
  group->alpha = 0.3f;
}

}  // namespace kestrabo
