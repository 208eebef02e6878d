/*
 * Runs a modal offer as one coroutine: ProcessPanel fades the backdrop in, scales the card in,
 * waits for a choice, then closes in the reverse order and resets. The button handlers don't close
 * the panel themselves; they set a flag that the coroutine polls once a frame. The first accepted
 * choice shuts out the other until ResetPanel clears the flags.
 */
#include "game/panels/UIAddShotsPanel.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/economy/LevelState.h"
#include "game/panels/PanelAnimations.h"
#include "game/tween/AnimateFlouts.h"
#include "game/tween/AnimationShortcuts.h"
#include "game/tween/MonoAnimate.h"

namespace kestrabo {

namespace {

constexpr float kBackdropAlpha = 0.5f;
constexpr float kBackdropTime = 0.5f;

}  // namespace

void UIAddShotsPanel::PlayClick() {
  if (SoundManager* sm = SoundManager::instance(runtime()).get()) sm->PlayRandomSoundFX(sm->IconClicking, 1.0f);
}

void UIAddShotsPanel::Awake() {
  if (PanelFader) PanelFader->gameObject().SetActive(false);
}

void UIAddShotsPanel::OnEnable() {
  if (NoThanksButton) NoThanksButton->transform().SetLocalScale(engine::Vector3(1.0f));
  // Restores the ad button's parent, not the button, since the holder is what may have been
  // scaled.
  if (AddShotsButtonAd && AddShotsButtonAd->transform().parent())
    AddShotsButtonAd->transform().parent()->SetLocalScale(engine::Vector3(1.0f));
  panel_animations::ResetToStart(PanelInAnimation);
  if (PanelFader) tween::AnimateAlpha(*PanelFader, kBackdropTime, kBackdropAlpha)->From(0.0f).ResetToStart();
}

// Already true while the panel is still opening, so an early press counts and the wait ends at
// once. Without a canvas group the flags alone decide.
bool UIAddShotsPanel::Choosing() const {
  return open_ && !NoThanksPressed && !AddShotsButtonAdPressed && (!PanelCanvasGroup || PanelCanvasGroup->interactable);
}

engine::Routine UIAddShotsPanel::ProcessPanel() {
  // Called by hand because closing switches off just the backdrop; this object stays enabled and
  // would get no new call.
  OnEnable();
  open_ = true;
  if (PanelFader) {
    PanelFader->gameObject().SetActive(true);
    co_await tween::AnimateAlpha(*PanelFader, kBackdropTime, kBackdropAlpha)->From(0.0f).Run();
  }
  if (SoundManager* sm = SoundManager::instance(runtime()).get()) sm->PlayRandomSoundFX(sm->LoosingSound, 1.0f);
  co_await panel_animations::Run(PanelInAnimation);
  while (!NoThanksPressed && !AddShotsButtonAdPressed) co_await engine::NextFrame{};
  // Real time, so the pause also passes when game time is stopped.
  co_await engine::RealSeconds{0.1};
  co_await panel_animations::Run(PanelOutAnimation);
  if (PanelFader) co_await tween::AnimateAlpha(*PanelFader, kBackdropTime, 0.0f)->Run();
  ResetPanel();
  co_await engine::NextFrame{};
}

void UIAddShotsPanel::PressClaimButton() {
  // A press after the choice, or while the panel is closed, does nothing.
  if (!Choosing()) return;
  PlayClick();
  NoThanksPressed = true;
  if (PanelCanvasGroup) PanelCanvasGroup->interactable = false;
  // The level is marked as failed only when its ShowFailedPanel is set; otherwise a refusal merely
  // closes the panel.
  if (myLevelMgr && myLevelMgr->ShowFailedPanel) myLevelMgr->CurrentLevelFailed = true;
}

void UIAddShotsPanel::AdClaimButtonSuccesfull() {
  if (!Choosing()) return;
  PlayClick();
  AddShotsButtonAdPressed = true;
  if (PanelCanvasGroup) PanelCanvasGroup->interactable = false;
  if (myLevelMgr && myLevelMgr->ShowFailedPanel) myLevelMgr->UpdateLoosing();
}

void UIAddShotsPanel::ChangeButtonText(const std::string& Text) {
  if (ButtonText) ButtonText->text = Text;
}

// A flag left set would make the next run skip its wait and close straight away.
void UIAddShotsPanel::ResetPanel() {
  open_ = false;
  if (PanelFader) PanelFader->gameObject().SetActive(false);
  NoThanksPressed = false;
  AddShotsButtonAdPressed = false;
  if (PanelCanvasGroup) PanelCanvasGroup->interactable = true;
}

}  // namespace kestrabo
