// The coins earned while the game was closed.
#include <cstddef>

#include "engine/core/Runtime.h"
#include "game/economy/PowerUp.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameDifficultyManager.h"
#include "game/hud/UIManager.h"
#include "game/panels/UIMoneyPanel.h"

namespace kestrabo {

engine::Routine SaveLoadManager::UpdateIdleMoney() {
  UIMoneyPanel* panel = myUIManager ? myUIManager->IdleMoneyPanel : nullptr;
  const size_t idleSlot = static_cast<size_t>(PowerUpType::IdleMoney);
  const PowerUp* idle = idleSlot < AllPowerups.size() ? AllPowerups[idleSlot] : nullptr;
  // The rate is whole coins a minute: a fraction earns nothing.
  const int rate = idle && idle->powerUpValues ? static_cast<int>(idle->powerUpValues->CurrentValue) : 0;
  const int amount = LastSavedData && gameDifManager
                         ? gameDifManager->UpdateTimeDifference(LastSavedData->LastTimestamp,
                                                                ToTicks(runtime().clock().UtcNow()), rate)
                         : 0;
  if (amount != 0 && panel) co_await myUIManager->ShowMoneyPanel(panel, gameDifManager->RandomMultiplyerValue(amount));
  if (panel) panel->panelFinished = true;
}

}  // namespace kestrabo
