// The UI manager's reward and offer panels.
#include <fmt/format.h>

#include "engine/routine/Waits.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/LevelState.h"
#include "game/economy/SaveLoadManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/panels/UIAddShotsPanel.h"
#include "game/panels/UIMoneyPanel.h"

namespace kestrabo {

namespace {

// The kinds for which AddMoreTimeProcess offers time. A kind added here also needs a case in the
// switch of AddMoreShotsPanelProcess, or its offer would read "Add 0 Shots".
bool IsLevelGun(ProjectileType kind) {
  return kind == ProjectileType::ExplosiveMain || kind == ProjectileType::ShotGunMain ||
         kind == ProjectileType::MachineGunMain || kind == ProjectileType::GranadeMain;
}

}  // namespace

engine::Routine UIManager::AddMoreShotsPanelProcess(ProjectileType ProjType, int /*VoxelCount*/) {
  int shots = 0;
  switch (ProjType) {
    case ProjectileType::ExplosiveMain:
    case ProjectileType::ShotGunMain:
    case ProjectileType::GranadeMain:
      shots = 5;
      break;
    case ProjectileType::MachineGunMain:
      shots = 1;
      break;
    default:
      break;
  }
  if (Add2MoreShotsPanel) Add2MoreShotsPanel->ChangeButtonText(fmt::format("Add {} Shots", shots));
  // The amount goes to the level before the panel opens, and also when there is no panel, so this
  // call does not wait for the player's answer.
  if (myLevelMAnager) myLevelMAnager->IncreaseShots(shots);
  if (!Add2MoreShotsPanel) co_return;
  if (onPanelShown) onPanelShown("add_shots");
  co_await Add2MoreShotsPanel->ProcessPanel();
}

engine::Routine UIManager::AddMoreTimeProcess(ProjectileType ProjType, int /*VoxelCount*/) {
  // The level timer is given minutes while the button shows seconds: 0.5 becomes "Add 30 Seconds".
  // Any other gun gets 0 for both.
  const float minutes = IsLevelGun(ProjType) ? 0.5f : 0.0f;
  // A float without decimals when whole: 30 seconds reads "30".
  if (AddMoreTimePanel) AddMoreTimePanel->ChangeButtonText(fmt::format("Add {:g} Seconds", minutes * 60.0f));
  if (myLevelMAnager) myLevelMAnager->IncreaseTimer(minutes);
  if (!AddMoreTimePanel) co_return;
  if (onPanelShown) onPanelShown("add_time");
  co_await AddMoreTimePanel->ProcessPanel();
}

engine::Routine UIManager::ShowMoneyPanel(UIMoneyPanel* moneyPanel, engine::Vector2Int AdditionAndMultiplyer) {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  // Tested after the two frames, so a caller waits them out even without a panel.
  if (!moneyPanel) co_return;
  // Both money panels share one type, so comparing pointers tells which of them is opening.
  if (onPanelShown) onPanelShown(moneyPanel == IdleMoneyPanel ? "idle_money" : "money");
  co_await moneyPanel->ProcessPanel(AdditionAndMultiplyer);
}

engine::Routine UIManager::ShowIdleMoneyPanel(GameDifficultyManager* difficulty, int coins) {
  // The multiplier is drawn only for a panel that shows it.
  if (!IdleMoneyPanel || !difficulty) co_return;
  co_await ShowMoneyPanel(IdleMoneyPanel, difficulty->RandomMultiplyerValue(coins));
}

// The handlers capture this object and some also the save manager, so both must outlive the
// connections.
void UIManager::FollowProgress(SaveLoadManager& save) {
  save.onUpdateMoneyUI.Connect([this](int oldMoney, int newMoney) { UpdateMoneyUI(oldMoney, newMoney); });
  save.onUpdatePowerUpUI.Connect([this](PowerUp* p, int money) { StartRoutine(UpdatePowerUpUI(p, money)); });
  // The ammunition button's check runs on the record's manager, as a
  // purchase's other steps do.
  save.onCanAffordAmmoUpdateButton.Connect(
      [this, &save](int price, int money) { save.StartRoutine(CanAffordAmmoUpdateButton(price, money)); });
  // A gun that is not a UIPowerUpShower becomes null here, which UpdateProjPowerUp ignores.
  save.onUpdateProjPowerUp.Connect([this](Gun* gun) { UpdateProjPowerUp(dynamic_cast<UIPowerUpShower*>(gun)); });
  // A single callback, so assigning it replaces an earlier one. gameDifManager is read when the
  // callback runs, not now, so it may be set after this call.
  save.ShowIdleMoneyPanel = [this, &save](int coins) { return ShowIdleMoneyPanel(save.gameDifManager, coins); };
  save.onIdleMoneyPanelFinished.Connect([this] {
    if (IdleMoneyPanel) IdleMoneyPanel->panelFinished = true;
  });
}

}  // namespace kestrabo
