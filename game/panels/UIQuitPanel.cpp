/*
 * Runs the quit question as one routine: ProcessPanel fades the backdrop in, plays the opening
 * animation, then polls two flags each frame. The press methods raise a flag and lock the buttons,
 * and the routine acts on the answer. ResetPanel clears both flags at the end, so the next opening
 * waits for a new answer.
 */
#include "game/panels/UIQuitPanel.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/tween/AnimateFlouts.h"
#include "game/tween/AnimationShortcuts.h"
#include "game/tween/MonoAnimate.h"

namespace kestrabo {

namespace {
constexpr float kBackdropAlpha = 0.5f;
constexpr float kBackdropTime = 0.5f;
}  // namespace

void UIQuitPanel::PlayFx(bool click) {
  if (SoundManager* sm = SoundManager::instance(runtime()).get())
    sm->PlayRandomSoundFX(click ? sm->IconClicking : sm->WinningSound, 1.0f);
}

void UIQuitPanel::Awake() {
  if (PanelIdleFader) PanelIdleFader->gameObject().SetActive(false);
}

// Puts the opening animation and the backdrop at their starting values without playing them;
// ProcessPanel does the playing.
void UIQuitPanel::OnEnable() {
  if (PanelInAnimation) {
    if (!PanelInAnimation->Anim) PanelInAnimation->BuildAnim();
    if (PanelInAnimation->Anim) PanelInAnimation->Anim->ResetToStart();
  }
  if (PanelIdleFader) tween::AnimateAlpha(*PanelIdleFader, kBackdropTime, kBackdropAlpha)->From(0.0f).ResetToStart();
}

// A null player, or one that has no animation even after BuildAnim, ends the routine at once, so
// the awaiting ProcessPanel simply moves on.
engine::Routine UIQuitPanel::RunAnim(MonoAnimate* player) {
  if (!player) co_return;
  if (!player->Anim) player->BuildAnim();
  if (player->Anim) co_await player->Anim->Run();
}

engine::Routine UIQuitPanel::ProcessPanel() {
  if (PanelIdleFader) {
    PanelIdleFader->gameObject().SetActive(true);
    PlayFx(false);
    co_await tween::AnimateAlpha(*PanelIdleFader, kBackdropTime, kBackdropAlpha)->From(0.0f).Run();
  }
  co_await RunAnim(PanelInAnimation);
  // On a desktop the back key (Escape) takes the question back: it is the
  // key that opened it, and a quit on a second press of it surprises.
  while (!ButtonYesPressed && !ButtonNoPressed) {
    if (runtime().hasInput() && runtime().input().backKeyDown()) PressNoButton();
    co_await engine::NextFrame{};
  }
  co_await engine::RealSeconds{0.1};
  // Yes is tested first, so it wins if both flags are set.
  if (ButtonYesPressed) {
    runtime().RequestQuit();
  } else {
    co_await RunAnim(PanelOutAnimation);
    // Has no From here, unlike the fade in.
    if (PanelIdleFader) co_await tween::AnimateAlpha(*PanelIdleFader, kBackdropTime, 0.0f)->Run();
  }
  ResetPanel();
  co_await engine::NextFrame{};
}

void UIQuitPanel::PressYesButton() {
  PlayFx(true);
  ButtonYesPressed = true;
  // Locks the buttons until ResetPanel makes them interactive again.
  if (PanelCanvasGroup) PanelCanvasGroup->interactable = false;
}

void UIQuitPanel::PressNoButton() {
  PlayFx(true);
  ButtonNoPressed = true;
  if (PanelCanvasGroup) PanelCanvasGroup->interactable = false;
}

void UIQuitPanel::ResetPanel() {
  if (PanelIdleFader) PanelIdleFader->gameObject().SetActive(false);
  ButtonYesPressed = false;
  ButtonNoPressed = false;
  if (PanelCanvasGroup) PanelCanvasGroup->interactable = true;
}

}  // namespace kestrabo
