/*
 * Runs a coin offer from opening to closing. ProcessPanel shows the sums and then polls two flags,
 * which the claim handlers set; Choosing lets one choice through per opening, and ResetPanel
 * clears the flags for the next. The two claims pay at different moments: the ad claim inside its
 * handler, the plain claim from the routine, after the other button has collapsed.
 */
#include "game/panels/UIMoneyPanel.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/common/CoinSource.h"
#include "game/economy/SaveLoadManager.h"
#include "game/panels/EffectTemplates.h"
#include "game/panels/PanelAnimations.h"
#include "game/panels/UIMoneyDisplay.h"
#include "game/tween/AnimateFlouts.h"
#include "game/tween/AnimationShortcuts.h"
#include "game/tween/MonoAnimate.h"

namespace kestrabo {

namespace {

constexpr float kBackdropAlpha = 0.5f;
constexpr float kBackdropTime = 0.5f;
constexpr float kCollapseTime = 0.5f;
// Zero height at full width, so things fold shut vertically.
const engine::Vector3 kFlat{1.0f, 0.0f, 1.0f};

}  // namespace

void UIMoneyPanel::PlayFx(bool money) {
  if (SoundManager* sm = SoundManager::instance(runtime()).get())
    sm->PlayRandomSoundFX(money ? sm->GetMoney : sm->WinningSound, 1.0f);
}

void UIMoneyPanel::Awake() {
  if (PanelIdleFader) PanelIdleFader->gameObject().SetActive(false);
  if (CanvasGroupMoneyPart) {
    // The tween's start value is 0, so ResetToStart in OnEnable hides the money part; ProcessPanel
    // fades it in once a claim is made.
    CanvasGroupAnimation = tween::AnimateAlpha(*CanvasGroupMoneyPart, 1.0f, 0.0f);
    CanvasGroupAnimation->From(0.0f);
  }
}

void UIMoneyPanel::OnEnable() {
  // Cleared here and not in ResetPanel, so it stays true after the panel has closed, until the
  // next OnEnable.
  panelFinished = false;
  if (ClaimButton) ClaimButton->transform().SetLocalScale(engine::Vector3(1.0f));
  if (ClaimButtonAd && ClaimButtonAd->transform().parent())
    ClaimButtonAd->transform().parent()->SetLocalScale(engine::Vector3(1.0f));
  // Starts folded; Collapse unfolds it as the unused button folds away.
  if (MoneyDisplayPanel && MoneyDisplayPanel->RectTrans) MoneyDisplayPanel->RectTrans->transform().SetLocalScale(kFlat);
  if (MoneyDisplayPanel && SaveLoadMgr && SaveLoadMgr->LastSavedData)
    MoneyDisplayPanel->SetMoney(SaveLoadMgr->LastSavedData->Money);
  panel_animations::ResetToStart(PanelInAnimation);
  if (PanelIdleFader) tween::AnimateAlpha(*PanelIdleFader, kBackdropTime, kBackdropAlpha)->From(0.0f).ResetToStart();
  if (CanvasGroupAnimation) CanvasGroupAnimation->ResetToStart();
}

bool UIMoneyPanel::Choosing() const {
  return open_ && !ClaimButtonPressed && !AdClaimButtonPressed && (!PanelCanvasGroup || PanelCanvasGroup->interactable);
}

// Folds the unchosen button while the money display unfolds. Both tweens run side by side and the
// wait is on the time they share, so a missing display does not change the length.
engine::Routine UIMoneyPanel::Collapse(engine::Transform& gone) {
  StartRoutine(tween::AnimateLocalScale(gone, kCollapseTime, kFlat)->Run());
  if (MoneyDisplayPanel && MoneyDisplayPanel->RectTrans)
    StartRoutine(
        tween::AnimateLocalScale(MoneyDisplayPanel->RectTrans->transform(), kCollapseTime, engine::Vector3(1.0f))
            ->Run());
  co_await engine::RealSeconds{kCollapseTime};
}

engine::Routine UIMoneyPanel::ProcessPanel(engine::Vector2Int AdditionAndMultiplyer) {
  // The panel is reused: whatever opened it last, this opening starts afresh.
  OnEnable();
  ClaimValue = AdditionAndMultiplyer.x;
  MultiValue = AdditionAndMultiplyer.y;
  // Offer 50 with multiplier 3: the plain claim pays 50, the ad claim 150.
  ClaimMultiValue = MultiValue * ClaimValue;
  if (IdleMoneyCountText) IdleMoneyCountText->text = std::to_string(ClaimValue);
  if (IdleMoneyAdTextMultiplyer) IdleMoneyAdTextMultiplyer->text = "Claim x " + std::to_string(MultiValue);
  if (IdleMoneyCountAdText) IdleMoneyCountAdText->text = std::to_string(ClaimMultiValue);
  if (PanelIdleFader) PanelIdleFader->gameObject().SetActive(true);
  // Presses count from here, even while the panel is still coming in; the flag is kept and the
  // wait below then ends at once.
  open_ = true;
  co_await engine::NextFrame{};

  PlayFx(false);
  if (PanelIdleFader) co_await tween::AnimateAlpha(*PanelIdleFader, kBackdropTime, kBackdropAlpha)->From(0.0f).Run();
  co_await panel_animations::Run(PanelInAnimation);
  while (!ClaimButtonPressed && !AdClaimButtonPressed) co_await engine::NextFrame{};
  co_await engine::RealSeconds{0.1};

  if (CanvasGroupMoneyPart) StartRoutine(tween::AnimateAlpha(*CanvasGroupMoneyPart, 1.0f, 1.0f)->Run());
  if (ClaimButtonPressed) {
    if (ClaimButtonAd && ClaimButtonAd->transform().parent()) co_await Collapse(*ClaimButtonAd->transform().parent());
    // Paid only after the collapse; the ad branch has no such call because its handler has already
    // paid.
    Pay(ClaimValue);
  }
  if (AdClaimButtonPressed && ClaimButton) co_await Collapse(ClaimButton->transform());
  co_await engine::RealSeconds{1.5};

  co_await panel_animations::Run(PanelOutAnimation);
  if (PanelIdleFader) co_await tween::AnimateAlpha(*PanelIdleFader, kBackdropTime, 0.0f)->Run();
  ResetPanel();
  co_await engine::NextFrame{};
}

void UIMoneyPanel::Pay(int coins) {
  if (SaveLoadMgr) SaveLoadMgr->IncreaseMoneyAndSave(coins, false, source);
}

void UIMoneyPanel::FlyCoins(engine::RectTransform* from) {
  auto* layer = PanelIdleFader ? PanelIdleFader->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!layer || !from || !ParticleTarget) return;
  // Brought up to date before its position is read as the coins' starting point.
  from->SyncTransform();
  LaunchFlyingCoins(layer->transform(), from->transform().position(), ParticleTarget);
}

void UIMoneyPanel::PressClaimButton() {
  // A press after the choice, or while the panel is closed, does nothing.
  if (!Choosing()) return;
  PlayFx(true);
  ClaimButtonPressed = true;
  panelFinished = true;
  FlyCoins(ClaimButton);
  if (PanelCanvasGroup) PanelCanvasGroup->interactable = false;
}

void UIMoneyPanel::AdClaimButtonSuccesfull() {
  if (!Choosing()) return;
  PlayFx(true);
  AdClaimButtonPressed = true;
  panelFinished = true;
  FlyCoins(ClaimButtonAd);
  if (PanelCanvasGroup) PanelCanvasGroup->interactable = false;
  // Booked at once, without waiting for the routine to get through its animations.
  Pay(ClaimMultiValue);
}

void UIMoneyPanel::ResetPanel() {
  open_ = false;
  if (PanelIdleFader) PanelIdleFader->gameObject().SetActive(false);
  // ProcessPanel does not clear these when it opens: one left set would end the next offer's wait
  // without a press.
  ClaimButtonPressed = false;
  AdClaimButtonPressed = false;
  if (PanelCanvasGroup) PanelCanvasGroup->interactable = true;
}

}  // namespace kestrabo
