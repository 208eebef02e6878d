#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/PauseHold.h"
#include "game/common/ProjectileType.h"

namespace engine {
class CanvasGroup;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace kestrabo {

class GameDifficultyManager;
class Gun;
class LevelState;
class PowerUp;
class SaveLoadManager;
class ShootingManager;
class UIAddShotsPanel;
class UIButtonWithPrice;
class UIGlobalPanel;
class UIMoneyDisplay;
class UIMoneyPanel;
class UIPowerUpShower;
class UIQuitPanel;
class UIShopSubPanel;

// The one entry point through which gameplay and economy code change the
// interface: it switches the screens (pausing the game off the gameplay
// screen), keeps the coin displays, the shop's buttons and the gun buttons
// in step with the coins, shows the level's progress bar, fades the
// screen, asks before quitting and reloads the game scene to reset it. Its
// animations run on real time, so they play while the game is paused.
class UIManager : public engine::Component {
 public:
  LevelState* myLevelMAnager = nullptr;
  UIButtonWithPrice* BuyNewAmmoButton = nullptr;
  engine::Transform* ShopExplamationPanel = nullptr;  // the mark on the shop icon
  SaveLoadManager* mySaveLoadmgr = nullptr;           // its AllGunsTypes are the gun buttons
  engine::Transform* AimPanel = nullptr;              // the aiming part of the HUD
  UIShopSubPanel* CustomizeShop = nullptr;
  UIQuitPanel* QuitPanel = nullptr;
  UIAddShotsPanel* AddMoreTimePanel = nullptr;
  UIAddShotsPanel* Add2MoreShotsPanel = nullptr;
  UIMoneyPanel* IdleMoneyPanel = nullptr;
  UIMoneyPanel* ClaimMoneyPanel = nullptr;
  std::vector<UIMoneyDisplay*> AllMoneyDisplaysList;
  engine::Image* fadeInOutImage = nullptr;  // full screen: opaque covers the game
  engine::Slider* ProgressSlider = nullptr;
  engine::Text* Slidertext = nullptr;
  UIGlobalPanel* GlobalPanel = nullptr;
  engine::CanvasGroup* GamePlayCanvasGroup = nullptr;

  // At creation, once the progress record is loaded: the gameplay screen,
  // every gun button and the aim panel hidden, the screen covered.
  void Initialize();
  // Slides to screen 0 (shop), 1 (gameplay) or 2 (settings). Only the
  // gameplay screen lets the game run; the shop opens on its
  // customisation page.
  void ChangeToPanel(int panelIndex);
  // Opens a page of the shop.
  void SwitchShop(UIShopSubPanel* shopController);
  // The screen last chosen (0, 1 or 2), or -1 before any.
  int CurrentPanel() const;
  // The back key off the gameplay screen: slides back to it. False (and
  // nothing done) on the gameplay screen, where the back key asks to quit.
  bool BackToGameplay();

  static bool CanAfford(int ItemPrice, int CurrentMoneyCount) { return CurrentMoneyCount >= ItemPrice; }
  // Every coin display shows the new amount, counting up or down over 1 s
  // when it changed.
  void UpdateMoneyUI(int oldMoney, int newMoney);

  // A shop button's price and level, its availability (clickable at full
  // opacity, or dimmed to 0.3 and not clickable) and its own mark; fades
  // over 0.5 s.
  engine::Routine UpdatePowerUpUI(PowerUp* powerUp, int CurrentMoneyCount);
  // The mark on the shop icon: shown while any marked shop button can be bought.
  void UpdateExlamationInShopIcon(int CurrentMoneyCount);
  // What a power-up needs beyond coins and levels: a gun left to buy
  // (fewer than 4 owned), a skin left to win (fewer than 9 owned).
  bool CalculateAdditionalPowerupCondition(const PowerUp* powerUp) const;
  // The condition above, the coins for the next price and a level left.
  bool IsPowerUpAvailable(const PowerUp* powerUp, int CurrentMoneyCount) const;

  // Dims the buy-ammunition button (and stops its clicks) when the coins
  // do not reach the price; fades over 0.5 s.
  engine::Routine CanAffordAmmoUpdateButton(int price, int CurrentMoneyCount);
  void UpdateAmmoButtonMoney(int price);
  void PressBuyNewButton();

  // After a shot was bought or granted: the counter is shown, the gun is
  // available and the button plays its appear, buy and mark animations.
  void UpdateProjPowerUp(UIPowerUpShower* myProjPowerUp);
  // Deselects every gun button, then selects the given one.
  void SelectCurrentProjectileAndDeselectOthers(UIPowerUpShower* myProjectileUI);

  void SetZeroScaleToAllPowerups();
  // The listed buttons whose gun is available grow to full size, 0.05 s apart.
  engine::Routine ScaleUpAvailablePowerups(std::vector<Gun*> PowerUpsToShow);
  // Every gun button and the buy-ammunition button shrink away, last first.
  engine::Routine ScaleDownAllPowerups();

  // "37/120" and a bar at 37.8 / 120 for (37.8, 120).
  void UpdateSlider(float ChangingValue, float MaxValue);
  // Fades the full-screen image in (covering the game) or out (then hides it).
  engine::Routine FadeImage(bool FadeIn, float inTime);
  // Fades to cover the game and reloads the game scene.
  void Resetlevel();
  // The quit question, with the game paused while it is open; clears the
  // game manager's guard (its handle of this routine) when done.
  engine::Routine ShowQuitPanel(engine::RoutineHandle* quitPanelRoutine);
  engine::Routine ShowHidePowerUpsAndMoneySubPanel(bool show);

  // The losing offers: the level gun's count or the level timer is set to
  // what the offer grants, the ad button says so, and the panel runs.
  // VoxelCount is not used.
  engine::Routine AddMoreShotsPanelProcess(ProjectileType ProjType, int VoxelCount);
  engine::Routine AddMoreTimeProcess(ProjectileType ProjType, int VoxelCount);
  // Two frames, then the money panel with (coins, multiplier).
  engine::Routine ShowMoneyPanel(UIMoneyPanel* moneyPanel, engine::Vector2Int AdditionAndMultiplyer);
  // The idle-money panel with the coins earned away and a drawn multiplier;
  // nothing without the panel.
  engine::Routine ShowIdleMoneyPanel(GameDifficultyManager* difficulty, int coins);

  // The coin displays, the shop and gun buttons and the idle-money panel
  // follow the progress record from now on.
  void FollowProgress(SaveLoadManager& save);
  // The gun buttons and the buy-a-shot button follow the gun in hand.
  void FollowShooting(ShootingManager& shooting);
  // Told of each modal panel as it opens: "money", "idle_money", "add_shots",
  // "add_time", "quit".
  std::function<void(const char* panel)> onPanelShown;

  // Controls of the HUD. A gun button takes its gun in hand; a locked gun
  // is bought with its first shot when the coins reach its price.
  void PressGunButton(UIPowerUpShower* gun);
  // The buy-ammunition button: one more shot for the gun in hand.
  void PressBuyAmmoButton();

 private:
  engine::Routine ResetLevelRoutine();
  void PlayClick();

  engine::PauseHold screenPause_;  // held on the shop and settings screens
  engine::PauseHold quitPause_;    // held while the quit question is open
};

}  // namespace kestrabo
