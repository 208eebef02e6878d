/*
 * Shows a message and closes it through three routines to be run in order: StartPanel fades it in,
 * ProcessPanel waits for OK, EndPanel fades it out and resets it. The press handler and the wait
 * meet in ButtonOKPressed.
 */
#include "game/panels/UITutorialPanel.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "game/audio/SoundManager.h"
#include "game/panels/PanelAnimations.h"
#include "game/tween/AnimateFlouts.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

namespace {
constexpr float kFadeTime = 0.5f;

// fx names a sound member, so it is read from the manager found at run time; with no manager
// nothing plays.
void PlayFx(engine::Runtime& rt, SoundFX SoundManager::*fx) {
  if (SoundManager* sm = SoundManager::instance(rt).get()) sm->PlayRandomSoundFX(sm->*fx, 1.0f);
}
}  // namespace

void UITutorialPanel::Awake() {
  if (PanelParent) PanelParent->SetActive(false);
}

void UITutorialPanel::OnEnable() {
  panel_animations::ResetToStart(PanelInAnimation);
  if (PanelCanvasGroup) PanelCanvasGroup->alpha = 0.0f;
}

engine::Routine UITutorialPanel::Fade(float to) {
  if (PanelCanvasGroup) co_await tween::AnimateAlpha(*PanelCanvasGroup, kFadeTime, to)->Run();
}

engine::Routine UITutorialPanel::StartPanel() {
  if (PanelParent) PanelParent->SetActive(true);
  if (onPanelShown) onPanelShown();
  PlayFx(runtime(), &SoundManager::WinningSound);
  co_await Fade(1.0f);
  co_await panel_animations::Run(PanelInAnimation);
}

engine::Routine UITutorialPanel::ProcessPanel() {
  while (!ButtonOKPressed) co_await engine::NextFrame{};
  co_await engine::NextFrame{};
}

void UITutorialPanel::PressOKutton() {
  PlayFx(runtime(), &SoundManager::IconClicking);
  // The flag is kept, so an OK pressed while the panel is still fading in ends ProcessPanel's wait
  // at once.
  ButtonOKPressed = true;
  if (PanelCanvasGroup) PanelCanvasGroup->interactable = false;
}

engine::Routine UITutorialPanel::EndPanel() {
  co_await Fade(0.0f);
  co_await panel_animations::Run(PanelOutAnimation);
  ResetPanel();
  co_await engine::NextFrame{};
}

void UITutorialPanel::ResetPanel() {
  if (PanelParent) PanelParent->SetActive(false);
  // Cleared for the next showing, whose wait would otherwise end without a press.
  ButtonOKPressed = false;
  if (PanelCanvasGroup) PanelCanvasGroup->interactable = true;
}

}  // namespace kestrabo
