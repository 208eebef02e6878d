#include "game/hud/UIBonusLevel.h"

#include "engine/core/Runtime.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/economy/DataToSave.h"
#include "game/economy/SaveLoadManager.h"
#include "game/hud/UIStar.h"
#include "game/tween/AnimationPlayer.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

namespace {

constexpr float kRowFadeTime = 0.5f;

engine::Routine FadeRow(engine::CanvasGroup* row, float to) {
  if (row) co_await tween::AnimateAlpha(*row, kRowFadeTime, to)->Run();
}

}  // namespace

int UIBonusLevel::StarsAtStart(int GameLevel, bool BonusFinished) {
  const int r = ((GameLevel % 5) + 5) % 5;
  if (r == 4 || BonusFinished) return -1;
  return r;
}

void UIBonusLevel::InitializeStars(SaveLoadManager& saveLoadManager) {
  if (HoldersCanvasGroup) HoldersCanvasGroup->alpha = 0.0f;
  for (UIStar* star : myStarList) {
    if (star && star->AnimIn) star->AnimIn->ResetToStart();
    if (star) star->StarActivated = false;
  }
  const DataToSave* record = saveLoadManager.LastSavedData.get();
  const int lit = StarsAtStart(record ? record->GameLevel : 0, record && record->BonusFinished);
  if (lit < 0) return;
  if (HoldersCanvasGroup) HoldersCanvasGroup->alpha = 1.0f;
  for (int i = 0; i < lit && i < static_cast<int>(myStarList.size()); ++i) {
    UIStar* star = myStarList[static_cast<size_t>(i)];
    if (!star) continue;
    if (star->ActivatedImage) star->ActivatedImage->transform().SetLocalScale(engine::Vector3(1.0f));
    star->StarActivated = true;
  }
}

engine::Routine UIBonusLevel::ActivateNextStar() {
  for (UIStar* star : myStarList) {
    if (!star || star->StarActivated) continue;
    if (star->AnimIn && star->AnimIn->Anim) co_await star->AnimIn->Anim->Run();
    PlayStarSound();
    star->StarActivated = true;
    co_return;
  }
}

engine::Routine UIBonusLevel::DeactivateAllStart() {
  for (UIStar* star : myStarList) {
    if (!star) continue;
    if (star->AnimOut && star->AnimOut->Anim) StartRoutine(star->AnimOut->Anim->Run());
    star->StarActivated = false;
    co_await engine::Seconds{0.1};
    PlayStarSound();
  }
  if (SoundManager* sound = SoundManager::instance(runtime()).get())
    sound->PlayRandomSoundFX(sound->MovingPanelSOund, 1.0f);
  co_await FadeRow(HoldersCanvasGroup, 0.0f);
  co_await engine::NextFrame{};
}

engine::Routine UIBonusLevel::ActivateHolders() {
  co_await FadeRow(HoldersCanvasGroup, 1.0f);
}

void UIBonusLevel::PlayStarSound() {
  if (SoundManager* sound = SoundManager::instance(runtime()).get()) sound->PlayRandomSoundFX(sound->GetStar, 1.0f);
}

}  // namespace kestrabo
