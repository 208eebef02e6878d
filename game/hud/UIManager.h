#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class CanvasGroup;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace kestrabo {

class GameManager;
class LevelManager;
class SaveLoadManager;
class UIAddShotsPanel;
class UIButtonWithPrice;
class UIGlobalPanel;
class UIMoneyDisplay;
class UIMoneyPanel;
class UIPowerUpShower;
class UIQuitPanel;
class UIShopSubPanel;

// The one entry point through which gameplay and economy code change the
// interface: it keeps the coin displays and the gun buttons in step with
// the coins, shows the level's progress bar, fades the screen and reloads
// the game scene to reset it. Its animations run on real time, so they
// play while the game is paused.
class UIManager : public engine::Component {
 public:
  LevelManager* myLevelMAnager = nullptr;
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
  // 1 is the gameplay screen and runs the game; any other screen pauses it.
  void ChangeToPanel(int panelIndex);

  static bool CanAfford(int ItemPrice, int CurrentMoneyCount) { return CurrentMoneyCount >= ItemPrice; }
  // Every coin display shows the new amount, counting up or down over 1 s
  // when it changed.
  void UpdateMoneyUI(int oldMoney, int newMoney);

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
  engine::Routine ScaleUpAvailablePowerups(std::vector<UIPowerUpShower*> PowerUpsToShow);
  // Every gun button and the buy-ammunition button shrink away, last first.
  engine::Routine ScaleDownAllPowerups();

  // "37/120" and a bar at 37.8 / 120 for (37.8, 120).
  void UpdateSlider(float ChangingValue, float MaxValue);
  // Fades the full-screen image in (covering the game) or out (then hides it).
  engine::Routine FadeImage(bool FadeIn, float inTime);
  // Fades to cover the game and reloads the game scene.
  void Resetlevel();
  // The quit confirmation while the game is paused; clears the game
  // manager's guard when done.
  engine::Routine ShowQuitPanel(GameManager* myGameMAnager);
  engine::Routine ShowHidePowerUpsAndMoneySubPanel(bool show);

  // Controls of the HUD. A gun button takes its gun in hand; a locked gun
  // is bought with its first shot when the coins reach its price.
  void PressGunButton(UIPowerUpShower* gun);
  // The buy-ammunition button: one more shot for the gun in hand.
  void PressBuyAmmoButton();

 private:
  engine::Routine ResetLevelRoutine();
  void PlayClick();
};

}  // namespace kestrabo
