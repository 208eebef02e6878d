/*
 * Turns taps and signals from the shooting side into changes on the HUD, and leaves the purchases
 * themselves to the save manager. FollowShooting ties the gun and ammunition buttons to the
 * shooting manager; the press handlers check ownership and coins against the save record, then
 * call the shooting or save manager. Changes that take time are routines, either awaited by their
 * caller or started on a component that hosts them. Widget pointers may be null and are tested
 * before use, so a missing widget skips its own part.
 */
#include "game/hud/UIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/common/SceneNames.h"
#include "game/economy/PowerUp.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/hud/UIButtonWithPrice.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/panels/UIGlobalPanel.h"
#include "game/panels/UIMoneyDisplay.h"
#include "game/panels/UIPanelState.h"
#include "game/panels/UIQuitPanel.h"
#include "game/panels/UIShopSubPanel.h"
#include "game/shooting/ShootingManager.h"
#include "game/tween/AnimateList.h"
#include "game/tween/AnimationPlayer.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

using engine::Vector3;

namespace {

// The kinds whose button may sell the gun itself; PressGunButton ignores a tap on a locked gun of
// another kind. The list has four entries, matching kGunsForSale in
// CalculateAdditionalPowerupCondition, so a kind added here needs that number raised as well.
bool IsBoughtGun(ProjectileType k) {
  return k == ProjectileType::Explosive || k == ProjectileType::ShotGun || k == ProjectileType::MachineGun ||
         k == ProjectileType::Granade;
}

// The pool is passed as a pointer to member, so a caller can name it without holding a
// SoundManager. With no instance, nothing plays.
void PlayFx(engine::Runtime& runtime, const SoundFX SoundManager::*pool) {
  if (SoundManager* sm = SoundManager::instance(runtime).get()) sm->PlayRandomSoundFX(sm->*pool, 1.0f);
}

}  // namespace

void UIManager::PlayClick() {
  PlayFx(runtime(), &SoundManager::IconClicking);
}

void UIManager::Initialize() {
  // Going through ChangeToPanel also releases the screen pause and plays the click sound at
  // start-up.
  ChangeToPanel(1);
  SetZeroScaleToAllPowerups();
  if (AimPanel) AimPanel->SetLocalScale(Vector3(0.0f));
  // The game starts covered and fades in once the first level is ready.
  if (fadeInOutImage) {
    fadeInOutImage->gameObject().SetActive(true);
    // The fade is only put at its start here, not run: the image stays opaque until
    // FadeImage(false, ...) clears it.
    tween::AnimateAlpha(*fadeInOutImage, 1.0f, 0.0f)->From(1.0f).ResetToStart();
  }
  // The gameplay group likewise waits at alpha 0 for ShowHidePowerUpsAndMoneySubPanel(true) to
  // fade it in.
  if (GamePlayCanvasGroup) tween::AnimateAlpha(*GamePlayCanvasGroup, 0.5f, 1.0f)->From(0.0f).ResetToStart();
}

void UIManager::ChangeToPanel(int panelIndex) {
  // Shop (0), gameplay (1) and settings (2) are the only screens; any
  // other number changes nothing rather than pause the game for good.
  if (panelIndex < 0 || panelIndex > 2) return;
  // Every screen but the gameplay one pauses the game. Its own pause only:
  // the quit question or an offer open over it keeps the game still.
  if (panelIndex == 1)
    screenPause_.Release();
  else
    screenPause_.Hold(runtime().time());
  // Activated before the slide starts, so the page is already there as the shop comes into view.
  if (panelIndex == 0 && CustomizeShop) CustomizeShop->gameObject().SetActive(true);
  PlayClick();
  // A negative index was turned away above, so the cast cannot wrap round to a huge number.
  if (!GlobalPanel || static_cast<size_t>(panelIndex) >= GlobalPanel->AllGlobalPanles.size()) return;
  // Two slides at once would both move the panels, so a new request replaces one still under way.
  if (GlobalPanel->MovingRoutine) GlobalPanel->StopRoutine(GlobalPanel->MovingRoutine);
  GlobalPanel->MovingRoutine =
      GlobalPanel->StartRoutine(GlobalPanel->MovePanel(GlobalPanel->AllGlobalPanles[panelIndex]));
}

// Activates the customisation page whichever page is asked for, then lets the requested page
// enable itself. A null page changes nothing.
void UIManager::SwitchShop(UIShopSubPanel* shopController) {
  if (!shopController) return;
  if (CustomizeShop) CustomizeShop->gameObject().SetActive(true);
  shopController->EnablePanel();
}

// Returns the index of the first panel flagged Activated, in the same numbering that ChangeToPanel
// takes. A null entry is skipped but keeps its place, so a list of null followed by an active
// panel gives 1.
int UIManager::CurrentPanel() const {
  if (!GlobalPanel) return -1;
  const auto& screens = GlobalPanel->AllGlobalPanles;
  for (size_t i = 0; i < screens.size(); ++i)
    if (screens[i] && screens[i]->Activated) return static_cast<int>(i);
  return -1;
}

bool UIManager::BackToGameplay() {
  const int current = CurrentPanel();
  // No active screen (-1) is treated like the gameplay screen: there is nothing to go back from,
  // so the caller handles the key itself.
  if (current < 0 || current == 1) return false;
  ChangeToPanel(1);
  return true;
}

// A missing save manager, or for skins a missing record, means the limit is not applied and the
// answer is true. With 3 activated guns NextGun still passes and with 4 it fails; skins pass at 8
// and fail at 9. Both powerUp and its powerUpValues must be non-null.
bool UIManager::CalculateAdditionalPowerupCondition(const PowerUp* powerUp) const {
  constexpr size_t kGunsForSale = 4;
  constexpr size_t kSkins = 9;
  switch (powerUp->powerUpValues->powerUpType) {
    case PowerUpType::NextGun:
      return !mySaveLoadmgr || mySaveLoadmgr->GetActivatedGuns().size() < kGunsForSale;
    case PowerUpType::CustomSkin:
      return !mySaveLoadmgr || !mySaveLoadmgr->LastSavedData ||
             mySaveLoadmgr->LastSavedData->CollectedSkins.size() < kSkins;
    default:
      return true;
  }
}

// The price limit is inclusive and the level limit is not: a price of 100 with 100 coins at level
// 2 of 3 passes, while level 3 of 3 fails however many coins there are. powerUp is used without a
// test, so callers check it first.
bool UIManager::IsPowerUpAvailable(const PowerUp* powerUp, int CurrentMoneyCount) const {
  const PowerupCurrentValues& v = *powerUp->powerUpValues;
  return CalculateAdditionalPowerupCondition(powerUp) && CanAfford(v.NextPrice, CurrentMoneyCount) &&
         v.CurrentLevel < v.MaxLevel;
}

engine::Routine UIManager::UpdatePowerUpUI(PowerUp* powerUp, int CurrentMoneyCount) {
  if (!powerUp) co_return;
  const PowerupCurrentValues& v = *powerUp->powerUpValues;
  // Once every skin (or gun) is owned there is no price to show: the
  // button says so instead.
  const bool soldOut = (v.powerUpType == PowerUpType::CustomSkin || v.powerUpType == PowerUpType::NextGun) &&
                       !CalculateAdditionalPowerupCondition(powerUp);
  if (powerUp->PriceText) powerUp->PriceText->text = soldOut ? std::string("All owned") : std::to_string(v.NextPrice);
  if (powerUp->LevelText) powerUp->LevelText->text = std::to_string(v.CurrentLevel);
  engine::CanvasGroup* group = powerUp->AvailabilityCanvasGroup;
  // These power-ups stay clickable whatever the coins. They leave before the marks and the fade,
  // so only their texts and the click flag are touched.
  if (v.IgnoreConditions) {
    if (group) group->interactable = true;
    co_await engine::NextFrame{};
    co_return;
  }
  // This repeats the condition behind soldOut, so a button reading "All owned" also comes out
  // unavailable and is dimmed.
  const bool ok = IsPowerUpAvailable(powerUp, CurrentMoneyCount);
  if (powerUp->ExclamationAnimPanelCopy) powerUp->ExclamationAnimPanelCopy->gameObject().SetActive(ok);
  UpdateExlamationInShopIcon(CurrentMoneyCount);
  if (group) {
    // A dimmed button still takes the tap, so it falls through to nothing.
    group->interactable = ok;
    // The click flag has already changed; only the opacity takes the half second, for example from
    // 1.0 to 0.3 when a purchase leaves the coins short.
    co_await tween::AnimateAlpha(*group, 0.5f, ok ? 1.0f : 0.3f)->Run();
  }
  co_await engine::NextFrame{};
}

// Goes through the whole list rather than the one power-up that changed, because a change in coins
// can affect the others too. Power-ups without an ExclamationAnimPanel do not count, and without a
// save manager the mark is hidden.
void UIManager::UpdateExlamationInShopIcon(int CurrentMoneyCount) {
  if (!ShopExplamationPanel) return;
  bool any = false;
  if (mySaveLoadmgr)
    for (const PowerUp* p : mySaveLoadmgr->AllPowerups)
      if (p && p->ExclamationAnimPanel && IsPowerUpAvailable(p, CurrentMoneyCount)) any = true;
  ShopExplamationPanel->gameObject().SetActive(any);
}

void UIManager::UpdateMoneyUI(int oldMoney, int newMoney) {
  for (UIMoneyDisplay* display : AllMoneyDisplaysList) {
    if (!display) continue;
    // A count still running would go on writing its own amounts over the new one.
    if (display->Counting) display->StopRoutine(display->Counting);
    // Cleared here so that the path for equal amounts does not keep a handle to a stopped routine.
    display->Counting = {};
    if (oldMoney == newMoney) {
      display->SetMoney(newMoney);
      continue;
    }
    display->Counting = display->StartRoutine(display->AnimateMoney(oldMoney, newMoney));
    // A display that is not on screen cannot count; it shows the amount.
    if (!display->Counting) display->SetMoney(newMoney);
  }
}

// Follows the same inclusive rule as CanAfford: at a price of 50, 50 coins leave the button lit
// and 49 dim it. The click flag changes at once, ahead of the fade.
engine::Routine UIManager::CanAffordAmmoUpdateButton(int price, int CurrentMoneyCount) {
  const bool shortOfCoins = CurrentMoneyCount < price;
  engine::CanvasGroup* group = BuyNewAmmoButton ? BuyNewAmmoButton->AvailabilityCanvasGroup : nullptr;
  if (group) {
    // A dimmed button still takes the tap, so it never falls through to the aim area.
    group->interactable = !shortOfCoins;
    co_await tween::AnimateAlpha(*group, 0.5f, shortOfCoins ? 0.3f : 1.0f)->Run();
  }
  co_await engine::NextFrame{};
}

void UIManager::UpdateAmmoButtonMoney(int price) {
  if (BuyNewAmmoButton && BuyNewAmmoButton->buttonTextPrice)
    BuyNewAmmoButton->buttonTextPrice->text = std::to_string(price);
}

void UIManager::PressBuyNewButton() {
  AnimationPlayer* press = BuyNewAmmoButton ? BuyNewAmmoButton->PressAnimations : nullptr;
  if (!press) return;
  // Built on first use and then kept for later presses. Anim is tested again below because
  // building may leave it empty.
  if (!press->Anim) press->BuildAnim();
  if (press->Anim) StartRoutine(press->Anim->Run());
}

void UIManager::UpdateProjPowerUp(UIPowerUpShower* myProjPowerUp) {
  if (!myProjPowerUp) return;
  UIPowerUpShower& gun = *myProjPowerUp;
  gun.UpdateText();
  // From here on PressGunButton switches to this gun instead of trying to buy it, and
  // ScaleUpAvailablePowerups includes its button.
  if (!gun.projCounter->Activated) gun.projCounter->Activated = true;
  // A button that is not on screen cannot host its animations; they run here.
  engine::Component& host = gun.isActiveAndEnabled() ? static_cast<engine::Component&>(gun) : *this;
  // The three routines are started, not awaited, so growth, buy effect and mark play side by side.
  host.StartRoutine(gun.EnabledAnimation());
  host.StartRoutine(gun.BuyNewAnimation());
  host.StartRoutine(gun.TestExclamation());
  // The fill shows the used part of a shot, so 0 stands for an untouched one. A count of 0, or of
  // -1 for unlimited shots, leaves the fill as it was.
  if (gun.projCounter->RemainTimeNorm == 0.0f && gun.projCounter->Count > 0) gun.SetTimeFill(0.0f);
}

void UIManager::SelectCurrentProjectileAndDeselectOthers(UIPowerUpShower* myProjectileUI) {
  // Clearing all the buttons first leaves at most one selected. Null entries and guns that are not
  // UIPowerUpShower give a null cast and are skipped.
  if (mySaveLoadmgr)
    for (Gun* gun : mySaveLoadmgr->AllGunsTypes)
      if (auto* button = dynamic_cast<UIPowerUpShower*>(gun)) button->Deselect();
  if (myProjectileUI) myProjectileUI->Select();
  // The shot on sale is the gun in hand's: its button stands over that gun.
  auto* gunRect = myProjectileUI ? myProjectileUI->GetComponent<engine::RectTransform>() : nullptr;
  auto* buyRect = BuyNewAmmoButton ? BuyNewAmmoButton->GetComponent<engine::RectTransform>() : nullptr;
  // Anchored positions are compared only under a shared parent. The sum finds the gun button's
  // horizontal centre whatever its pivot: at x 200 and width 100, pivot 0 gives 250, pivot 0.5
  // gives 200 and pivot 1 gives 150.
  if (gunRect && buyRect && gunRect->transform().parent() == buyRect->transform().parent())
    buyRect->anchoredPosition.x = gunRect->anchoredPosition.x + (0.5f - gunRect->pivot.x) * gunRect->sizeDelta.x;
}

// Hides by scale instead of deactivating, so the objects keep their active state and the scale-up
// routines can simply grow them back.
void UIManager::SetZeroScaleToAllPowerups() {
  if (BuyNewAmmoButton) BuyNewAmmoButton->transform().SetLocalScale(Vector3(0.0f));
  if (mySaveLoadmgr)
    for (Gun* gun : mySaveLoadmgr->AllGunsTypes)
      if (gun) gun->transform().SetLocalScale(Vector3(0.0f));
}

// The list is taken by value so that the coroutine owns a copy; a reference could dangle once the
// caller has moved on during the wait. Guns not yet activated keep the scale they have.
engine::Routine UIManager::ScaleUpAvailablePowerups(std::vector<Gun*> PowerUpsToShow) {
  std::vector<std::shared_ptr<Animate>> grow;
  for (Gun* gun : PowerUpsToShow)
    if (gun && gun->projCounter->Activated)
      grow.push_back(tween::AnimateLocalScale(gun->transform(), 0.3f, Vector3(1.0f)));
  AnimateList list(engine::Ref<engine::Component>(this), ListPlaybackType::RunAtOnce, grow);
  list.WaitInBetween(0.05f);
  co_await list.Run();
}

engine::Routine UIManager::ScaleDownAllPowerups() {
  std::vector<std::shared_ptr<Animate>> shrink;
  if (mySaveLoadmgr)
    for (Gun* gun : mySaveLoadmgr->AllGunsTypes)
      if (gun) shrink.push_back(tween::AnimateLocalScale(gun->transform(), 0.3f, Vector3(0.0f)));
  if (BuyNewAmmoButton) shrink.push_back(tween::AnimateLocalScale(BuyNewAmmoButton->transform(), 0.3f, Vector3(0.0f)));
  // The buy button was appended last so that the reversal puts it first: guns A and B plus the buy
  // button shrink in the order buy button, B, A.
  std::reverse(shrink.begin(), shrink.end());
  AnimateList list(engine::Ref<engine::Component>(this), ListPlaybackType::RunAtOnce, shrink);
  list.WaitInBetween(0.05f);
  co_await list.Run();
}

// The text rounds down while the bar keeps the fraction: 119.9 of 120 reads "119/120", not yet
// complete, with the bar at about 0.999.
void UIManager::UpdateSlider(float ChangingValue, float MaxValue) {
  // No model, nothing to count: no "0/0".
  if (Slidertext)
    Slidertext->text =
        MaxValue > 0.0f ? fmt::format("{}/{}", static_cast<long long>(std::floor(ChangingValue)), MaxValue) : "";
  // A level without a model has nothing to show: an empty bar, never a
  // division by zero.
  if (ProgressSlider) ProgressSlider->value = MaxValue > 0.0f ? ChangingValue / MaxValue : 0.0f;
}

engine::Routine UIManager::FadeImage(bool FadeIn, float inTime) {
  if (fadeInOutImage) {
    if (FadeIn) {
      // An inactive image would not be drawn, so it is activated before fading in and deactivated
      // only after fading out.
      fadeInOutImage->gameObject().SetActive(true);
      co_await tween::AnimateAlpha(*fadeInOutImage, inTime, 1.0f)->Run();
    } else {
      co_await tween::AnimateAlpha(*fadeInOutImage, inTime, 0.0f)->Run();
      fadeInOutImage->gameObject().SetActive(false);
    }
  }
  // Passes even without an image, so a caller that awaits this waits at least one frame.
  co_await engine::NextFrame{};
}

void UIManager::Resetlevel() {
  StartRoutine(ResetLevelRoutine());
}

engine::Routine UIManager::ResetLevelRoutine() {
  PlayClick();
  // Started on the sound manager and not awaited, so the music fades alongside the screen.
  if (SoundManager* sm = SoundManager::instance(runtime()).get()) sm->StartRoutine(sm->fadeInMusic(false, 0.5f, 0.0f));
  co_await FadeImage(true, 0.5f);
  // Loads only after the cover has fully faded in, which hides the change of scene.
  runtime().sceneManager().LoadScene(kGameSceneName);
}

// The pause is taken before the question opens and released once the panel is done. It is a
// separate hold from screenPause_, so closing the question does not release that one. The handle
// is written after the wait, so a non-null quitPanelRoutine must still point to a live handle by
// then.
engine::Routine UIManager::ShowQuitPanel(engine::RoutineHandle* quitPanelRoutine) {
  quitPause_.Hold(runtime().time());
  if (onPanelShown && QuitPanel) onPanelShown("quit");
  if (QuitPanel) co_await QuitPanel->ProcessPanel();
  if (quitPanelRoutine) *quitPanelRoutine = {};
  quitPause_.Release();
}

// The handlers keep a plain pointer to this object, and one also a reference to the shooting
// manager, so both must outlive the connections. A gun that is not a UIPowerUpShower arrives as
// null, which deselects every button and selects none.
void UIManager::FollowShooting(ShootingManager& shooting) {
  shooting.onSelectCurrentProjectileAndDeselectOthers.Connect(
      [this](Gun* gun) { SelectCurrentProjectileAndDeselectOthers(dynamic_cast<UIPowerUpShower*>(gun)); });
  shooting.onHideBuyAmmoButton.Connect([this] {
    if (BuyNewAmmoButton) BuyNewAmmoButton->transform().SetLocalScale(Vector3(0.0f));
  });
  // The button's animations run on the shooting manager, which switched the gun.
  shooting.onShowBuyAmmoButton.Connect([this, &shooting](int price, int money) {
    if (BuyNewAmmoButton)
      shooting.StartRoutine(tween::AnimateLocalScale(BuyNewAmmoButton->transform(), 0.5f, Vector3(1.0f))->Run());
    UpdateAmmoButtonMoney(price);
    // Runs beside the scale-up above, so the button grows and takes its lit or dimmed look over
    // the same half second.
    shooting.StartRoutine(CanAffordAmmoUpdateButton(price, money));
  });
  shooting.onPressBuyNewButton.Connect([this] { PressBuyNewButton(); });
}

engine::Routine UIManager::ShowHidePowerUpsAndMoneySubPanel(bool show) {
  engine::CanvasGroup* group = GamePlayCanvasGroup;
  if (!group) co_return;
  if (show) {
    group->gameObject().SetActive(true);
    co_await tween::AnimateAlpha(*group, 0.5f, 1.0f)->Run();
  } else {
    co_await tween::AnimateAlpha(*group, 0.5f, 0.0f)->Run();
    group->gameObject().SetActive(false);
  }
  // Set after the fade, so a group being shown does not become clickable until it is fully
  // visible.
  group->interactable = show;
  group->blocksRaycasts = show;
}

void UIManager::PressGunButton(UIPowerUpShower* gun) {
  if (!gun || !mySaveLoadmgr) return;
  GunHand* shooting = mySaveLoadmgr->ShotMgr;
  // An owned gun is only switched to. Returning here keeps a tap on the gun already in hand from
  // reaching the purchase below.
  if (gun->projCounter->Activated) {
    if (shooting && shooting->CurProjectileType != gun) shooting->SwitchGun(gun);
    return;
  }
  // Only the four guns for sale can be bought from their button; lent and
  // level guns come from birds and levels.
  const std::shared_ptr<DataToSave>& record = mySaveLoadmgr->LastSavedData;
  if (!IsBoughtGun(gun->ProjType) || !record) return;
  if (CanAfford(gun->ActivationPrice, record->Money)) {
    mySaveLoadmgr->ProjectilePowerupActivate(gun->ProjType);
  } else {
    // Refusal is shown on the button only if it can host a routine; the sound plays either way.
    if (gun->isActiveAndEnabled()) gun->StartRoutine(gun->BuyNewAnimation());
    PlayFx(runtime(), &SoundManager::NoAmmo);
  }
}

void UIManager::PressBuyAmmoButton() {
  if (!mySaveLoadmgr || !mySaveLoadmgr->LastSavedData) return;
  GunHand* shooting = mySaveLoadmgr->ShotMgr;
  Gun* gun = shooting ? shooting->CurProjectileType : nullptr;
  // The normal ball never runs out and lent guns are not for sale.
  if (!gun || gun->ProjType == ProjectileType::Normal || gun->IsTemporary) return;
  // Comes before the coin check, so a tap that buys nothing still gets a visible response.
  PressBuyNewButton();
  // The button is dimmed when the coins fall short; a tap that still comes
  // through buys nothing rather than run the coins below zero.
  if (!CanAfford(gun->AmmoPrice, mySaveLoadmgr->LastSavedData->Money)) return;
  mySaveLoadmgr->ProjectilePowerupBuyNew();
}

}  // namespace kestrabo
