// The coins earned while the game was closed.
#include <cstddef>
#include <utility>

#include "engine/core/Runtime.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/PowerUp.h"
#include "game/economy/PowerupCurrentValues.h"
#include "game/economy/SaveLoadManager.h"

namespace kestrabo {

engine::Routine SaveLoadManager::UpdateIdleMoney() {
  const size_t idleSlot = static_cast<size_t>(PowerUpType::IdleMoney);
  const PowerUp* idle = idleSlot < AllPowerups.size() ? AllPowerups[idleSlot] : nullptr;
  PowerupCurrentValues* values = idle && idle->powerUpValues ? idle->powerUpValues.get() : IdleMoneyValues.get();
  if (values == IdleMoneyValues.get() && values && LastSavedData && gameDifManager)
    gameDifManager->UpdatePowerUpValues(*values, LastSavedData->IdleCashLevel);
  // The rate is whole coins a minute: a fraction earns nothing.
  const int rate = values ? static_cast<int>(values->CurrentValue) : 0;
  // The absence is paid once: the next one starts at the next pause.
  const int64_t since = std::exchange(AwaySince, DataToSave::kNeverSaved);
  const int amount =
      gameDifManager ? gameDifManager->UpdateTimeDifference(since, ToTicks(runtime().clock().UtcNow()), rate) : 0;
  if (amount != 0 && ShowIdleMoneyPanel) co_await ShowIdleMoneyPanel(amount);
  onIdleMoneyPanelFinished.Raise();
}

}  // namespace kestrabo
