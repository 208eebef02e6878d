/*
 * Draws a gun button from the state of its ProjCounter: Activated decides between locked and
 * shown, and Count drives the number, the timer mask and the exclamation mark. A Count of -1 means
 * unlimited shots and 0 means none left. Initialize has to come before the methods that read
 * projCounter, since they use it without a test. The animations are routines, so the caller
 * chooses which component hosts them.
 */
#include "game/hud/UIPowerUpShower.h"

#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/ProjSets.h"
#include "game/hud/LockedGun.h"
#include "game/tween/AnimationPlayer.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

using engine::Vector3;

void UIPowerUpShower::Awake() {
  // Shown later by the UI manager's scale-up.
  transform().SetLocalScale(Vector3(0.0f));
  if (ExclamationMark) ExclamationMark->SetLocalScale(Vector3(0.0f));
}

void UIPowerUpShower::ShowCounterForCount() {
  // An unlimited counter shows no number.
  if (ShowCounter) ShowCounter->SetLocalScale(Vector3(projCounter->Count == -1 ? 0.0f : 1.0f));
}

void UIPowerUpShower::Initialize(std::shared_ptr<ProjCounter> _projCounter,
                                 std::shared_ptr<ProjSets> _SettingsCounter) {
  // Both parameters are moved from here, so the code below reads the projCounter member instead.
  Gun::Initialize(std::move(_projCounter), std::move(_SettingsCounter));
  if (SelectedImage) SelectedImage->gameObject().SetActive(false);
  if (TimeRemMaskShowingImage) TimeRemMaskShowingImage->gameObject().SetActive(false);
  UpdateText();
  ShowCounterForCount();
  // A lent gun's lock is the bird's business, not the record's.
  if (myLockedGun && !IsTemporary) myLockedGun->Lock(!projCounter->Activated);
  // An inactive button cannot host a routine, so its mark is left alone.
  if (gameObject().activeInHierarchy()) StartRoutine(TestExclamation());
}

void UIPowerUpShower::UpdateText() {
  if (PowerUpCountText) PowerUpCountText->text = std::to_string(projCounter->Count);
}

// The partner button is hidden only when this gun is owned; locking this one does not bring the
// partner back.
void UIPowerUpShower::UpdateProjectile(Gun* HideBonusPowerUp) {
  ShowCounterForCount();
  if (projCounter->Activated) {
    if (myLockedGun) myLockedGun->Lock(false);
    transform().SetLocalScale(Vector3(1.0f));
    if (HideBonusPowerUp) HideBonusPowerUp->transform().SetLocalScale(Vector3(0.0f));
  } else {
    if (myLockedGun) myLockedGun->Lock(true);
    transform().SetLocalScale(Vector3(0.0f));
  }
}

void UIPowerUpShower::Select() {
  if (SelectedImage) SelectedImage->gameObject().SetActive(true);
  if (TimeRemMaskShowingImage) TimeRemMaskShowingImage->gameObject().SetActive(projCounter->Count != -1);
}

void UIPowerUpShower::Deselect() {
  if (SelectedImage) SelectedImage->gameObject().SetActive(false);
  if (TimeRemMaskShowingImage) TimeRemMaskShowingImage->gameObject().SetActive(false);
}

void UIPowerUpShower::SetTimeFill(float fill) {
  if (TimeRemShowingImage) TimeRemShowingImage->fillAmount = fill;
}

// Also runs towards zero, so the mark shrinks away after a restock: 0 shots give scale 1, while 3
// shots or -1 give scale 0.
engine::Routine UIPowerUpShower::TestExclamation() {
  const bool outOfShots = ProjType != ProjectileType::Normal && projCounter->Count == 0;
  if (ExclamationMark)
    co_await tween::AnimateLocalScale(*ExclamationMark, 0.5f, Vector3(outOfShots ? 1.0f : 0.0f))->Run();
}

engine::Routine UIPowerUpShower::BuyNewAnimation() {
  if (gameObject().activeInHierarchy() && BuyNewAnim) {
    if (!BuyNewAnim->Anim) BuyNewAnim->BuildAnim();
    if (BuyNewAnim->Anim) co_await BuyNewAnim->Anim->Run();
  }
  // Reached even when nothing played, so awaiting this takes at least one frame.
  co_await engine::NextFrame{};
}

engine::Routine UIPowerUpShower::EnabledAnimation() {
  // Set before the growth, so the button can be tapped while it is still growing.
  if (canvasGroup) canvasGroup->interactable = true;
  co_await tween::AnimateLocalScale(transform(), 0.5f, Vector3(1.0f))->Run();
  co_await engine::NextFrame{};
}

// Only stops the clicks; scale and opacity stay as they are.
engine::Routine UIPowerUpShower::DeactivatedAnimation() {
  if (canvasGroup) canvasGroup->interactable = false;
  co_await engine::NextFrame{};
}

}  // namespace kestrabo
