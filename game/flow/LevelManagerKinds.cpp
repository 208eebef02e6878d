// The steps of LevelManager that differ by level kind: the four loads, the
// time trial's countdown, and the losing offer with the continue after it.
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Text.h"
#include "game/audio/MusicManager.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UILevelText.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/hud/UITimer.h"
#include "game/shooting/ShootingManager.h"
#include "game/tween/AnimationShortcuts.h"
#include "game/voxels/ObjectConstructor.h"

namespace kestrabo {

using engine::NextFrame;

namespace {

constexpr const char* kLog = "flow";

// Callers test the pointer for null and fetch it anew for each use instead of keeping it across a
// wait.
MusicManager* Music(engine::Runtime& runtime) {
  return MusicManager::instance(runtime).get();
}

}  // namespace

// The list has one entry even when the settings hold no special gun; that entry is then null.
std::vector<Gun*> LevelManager::SpecialGunOnly() const {
  return std::vector<Gun*>(1, ThisLevelSettings->SpecialLevelGun);
}

// Without a special gun the one in hand stays.
void LevelManager::SwitchToSpecialGun() {
  if (Gun* gun = ThisLevelSettings->SpecialLevelGun) Shooter()->SwitchGun(gun);
}

// Call only after BuildVoxelModel has finished. The count is refreshed first, because the
// simulation budget, the ending piece count and the bar are all set from it.
engine::Routine LevelManager::FinishModelLoad() {
  ObjectCreator->UpdateCurrentVoxelsCount(GameLevel());
  const int count = ObjectCreator->CurrentModelVoxelsCount;
  // The new model's size and box set the hit wall; its progress bar starts empty.
  saveLoadManager->UpdateHitWallValues();
  destroyManager->CalculateHowManyWantsToSimulate(count);
  ShootingManager->EndingPieceCount = count;
  if (myUIMAnager) myUIMAnager->UpdateSlider(0.0f, static_cast<float>(count));
  co_await NextFrame{};
}

// Any other previous kind, NONE included, gets the full set-up: banner, music, first gun,
// power-ups. A normal level after a normal one only restarts the birds, keeps the gun and builds
// the model.
engine::Routine LevelManager::LoadNormalLevel(LevelType OldLevel) {
  if (OldLevel != LevelType::Normal) {
    engine::Log::Write(kLog, "New Normal LEvel");
    if (UILevelText* banner = SpecialLevelTextObject) {
      banner->ChangeBGColor(BGColors::Violet, 1.0f);
      // After a special level the ribbon would still announce it: a normal
      // level shows none, the first of a sitting as every other.
      banner->HideRibbon();
    }
    if (MusicManager* music = Music(runtime())) music->PlayRandomLevelMusic(true);
    ResetAndStartBonusSpawningCoroutine(10.0f);
    const std::vector<Gun*>& guns = saveLoadManager->AllGunsTypes;
    // The special gun of the last level may still be in hand, so play restarts with the first gun
    // of the list.
    if (!guns.empty()) Shooter()->SwitchGun(guns.front());
    if (Gun* inHand = ShootingManager->CurProjectileType)
      StartRoutine(myUIMAnager->CanAffordAmmoUpdateButton(inHand->AmmoPrice, saveLoadManager->LastSavedData->Money));
    // The five regular kinds; the special levels draw theirs from the separate Main kinds in
    // FillLevel.
    std::vector<Gun*> regular;
    for (ProjectileType kind : {ProjectileType::Normal, ProjectileType::Explosive, ProjectileType::ShotGun,
                                ProjectileType::Granade, ProjectileType::MachineGun})
      regular.push_back(saveLoadManager->GetGunFromEnum(kind));
    co_await myUIMAnager->ScaleUpAvailablePowerups(std::move(regular));
    co_await ObjectCreator->BuildVoxelModel(GameLevel());
  } else {
    ResetAndStartBonusSpawningCoroutine(10.0f);
    engine::Log::Write(kLog, "Next in Row Normal LEvel");
    // The gun in hand stays.
    Shooter()->SwitchGun(ShootingManager->CurProjectileType);
    co_await ObjectCreator->BuildVoxelModel(GameLevel());
  }
  co_await FinishModelLoad();
}

// The order is what the player sees: old music out, banner, new music, gun, model. Birds and clock
// come last.
engine::Routine LevelManager::LoadTimeTrialLevel() {
  saveLoadManager->ResetTemporaryGuns();
  engine::Log::Write(kLog, "LoadTimeTrialLevel");
  if (MusicManager* music = Music(runtime())) music->FadeOutAllMusic();
  // The banner's scroll holds the silence between the two tracks.
  if (UILevelText* banner = SpecialLevelTextObject) {
    banner->ChangeBGColor(BGColors::Blue, 1.0f);
    // Set before the banner scrolls in, so it already shows the full time.
    banner->DisplayTime(ThisLevelSettings->LevelTimer);
    co_await banner->TurnOnLevelText(LevelType::TimeTrial);
  }
  if (MusicManager* music = Music(runtime())) music->PlayRandomBonusMusic(true);
  SwitchToSpecialGun();
  co_await myUIMAnager->ScaleUpAvailablePowerups(SpecialGunOnly());
  co_await ObjectCreator->BuildVoxelModel(GameLevel());
  co_await FinishModelLoad();
  ResetAndStartBonusSpawningCoroutine(10.0f);
  // Started after the model stands, so loading takes nothing off the clock. The handle is kept for
  // ResetLevel and UpdateLoosingLevel to stop it.
  countDown_ = StartRoutine(CountDownTimer());
}

// The same steps as the time trial, less the clock: here the special gun's count reaching 0 starts
// the grace timer in IsSomehowEnding.
engine::Routine LevelManager::LoadLimitedShotsLevel() {
  saveLoadManager->ResetTemporaryGuns();
  engine::Log::Write(kLog, "LoadLimitedShotsLevel");
  if (SpecialLevelTextObject) SpecialLevelTextObject->ChangeBGColor(BGColors::Pink, 1.0f);
  if (MusicManager* music = Music(runtime())) music->FadeOutAllMusic();
  if (SpecialLevelTextObject) co_await SpecialLevelTextObject->TurnOnLevelText(LevelType::LimitedShots);
  if (MusicManager* music = Music(runtime())) music->PlayRandomBonusMusic(true);
  SwitchToSpecialGun();
  co_await myUIMAnager->ScaleUpAvailablePowerups(SpecialGunOnly());
  co_await ObjectCreator->BuildVoxelModel(GameLevel());
  co_await FinishModelLoad();
  ResetAndStartBonusSpawningCoroutine(10.0f);
}

engine::Routine LevelManager::LoadBirdSeasonLevel() {
  // No model: the player shoots birds until the level's gun is empty.
  engine::Log::Write(kLog, "Load BirdSeason");
  if (SpecialLevelTextObject) SpecialLevelTextObject->ChangeBGColor(BGColors::Black, 1.0f);
  if (MusicManager* music = Music(runtime())) music->FadeOutAllMusic();
  if (SpecialLevelTextObject) co_await SpecialLevelTextObject->TurnOnLevelText(LevelType::BirdSeason);
  if (MusicManager* music = Music(runtime())) music->PlayRandomBonusMusic(true);
  SwitchToSpecialGun();
  co_await myUIMAnager->ScaleUpAvailablePowerups(SpecialGunOnly());
  // The birds are the only targets here, so the longest wait passed on is 1 instead of the 10 of
  // the other kinds. FinishModelLoad is left out, as there is no model to measure.
  ResetAndStartBonusSpawningCoroutine(1.0f);
}

// Takes each frame's game time off LevelTimer, which IsSomehowEnding reads to see that time is up.
// With 0.01 s left, a 0.016 s frame leaves -0.006; the next pass sets it to 0 and ends the
// routine.
engine::Routine LevelManager::CountDownTimer() {
  bool turnedRed = false;
  float blinkTime = 0.0f;
  UILevelText* banner = SpecialLevelTextObject;
  for (;;) {
    // Fetched anew on each pass, because ThisLevelSettings may point to other settings after a
    // wait.
    LevelSettins& settings = *ThisLevelSettings;
    // Negative or not a number: the clock stops at zero.
    if (!(settings.LevelTimer >= 0.0f)) {
      settings.LevelTimer = 0.0f;
      if (banner) banner->DisplayTime(0.0f);
      co_return;
    }
    settings.LevelTimer -= time().deltaTime;
    if (banner) banner->DisplayTime(settings.LevelTimer);
    // turnedRed lets the colour change start once, though the condition stays true on every later
    // frame.
    if (!turnedRed && settings.LevelTimer <= UITimer::kBlinkFrom) {
      // The last half minute: the clock turns red and blinks.
      turnedRed = true;
      if (banner && banner->TimerText)
        StartRoutine(tween::AnimateColor(*banner->TimerText, 1.0f, UILevelText::kTimerRed)->Run());
    }
    if (turnedRed && banner) {
      blinkTime += time().deltaTime;
      // Once the time is used up the blink gets 0 instead of the running blink time.
      banner->BlinkTimer(settings.LevelTimer > 0.0f ? blinkTime : 0.0f);
    }
    co_await NextFrame{};
  }
}

// Makes the offer that fits the level kind. The level counts as failed here only when there is no
// such panel and the grace timer has already raised ShowFailedPanel; with an offer, this routine
// leaves CurrentLevelFailed alone.
engine::Routine LevelManager::ShowLoosingPanel() {
  if (MusicManager* music = Music(runtime())) music->FadeOutAllMusic();
  const LevelType kind = ThisLevelSettings ? ThisLevelSettings->levelType : LevelType::NONE;
  Gun* gun = ThisLevelSettings ? ThisLevelSettings->SpecialLevelGun : nullptr;
  const int voxelCount = ModelVoxelCount(GameLevel());
  const ProjectileType gunKind = gun ? gun->ProjType : ProjectileType::Normal;
  // Only the panel of the current kind counts, so a normal level or a bird season is never offered
  // anything.
  const bool offered = myUIMAnager && (kind == LevelType::LimitedShots ? myUIMAnager->Add2MoreShotsPanel != nullptr
                                       : kind == LevelType::TimeTrial  ? myUIMAnager->AddMoreTimePanel != nullptr
                                                                       : false);
  if (kind == LevelType::LimitedShots && offered)
    co_await myUIMAnager->AddMoreShotsPanelProcess(gunKind, voxelCount);
  else if (kind == LevelType::TimeTrial && offered)
    co_await myUIMAnager->AddMoreTimeProcess(gunKind, voxelCount);
  else if (ShowFailedPanel && (kind == LevelType::LimitedShots || kind == LevelType::TimeTrial))
    CurrentLevelFailed = true;  // a scene without the offer has nothing that could continue the level
  co_await NextFrame{};
}

// LevelTimer is in seconds: 1.5 minutes become 90.
void LevelManager::IncreaseTimer(float timer) {
  if (ThisLevelSettings) ThisLevelSettings->LevelTimer = timer * 60.0f;
}

// Changes the count alone; the gun's text catches up when UpdateLoosingLevel calls UpdateText.
void LevelManager::IncreaseShots(int shots) {
  if (ThisLevelSettings && ThisLevelSettings->SpecialLevelGun)
    ThisLevelSettings->SpecialLevelGun->projCounter->Count = shots;
}

// The override cannot wait, so the steps run as a routine of their own.
void LevelManager::UpdateLoosing() {
  StartRoutine(UpdateLoosingLevel());
}

// Puts the level back into play after the offer. The new time or shots must be set before the gun
// and clock are taken up again below.
engine::Routine LevelManager::UpdateLoosingLevel() {
  // While this flag is up, IsSomehowEnding goes on reporting the level as over.
  ShowFailedPanel = false;
  // Game time: it passes only once the offer has closed and play resumed.
  co_await engine::Seconds{1.0};
  const LevelType kind = ThisLevelSettings ? ThisLevelSettings->levelType : LevelType::NONE;
  Gun* gun = ThisLevelSettings ? ThisLevelSettings->SpecialLevelGun : nullptr;
  if (kind == LevelType::LimitedShots && gun) {
    if (MusicManager* music = Music(runtime())) music->PlayRandomBonusMusic(true);
    gun->UpdateText();
    // Selecting the gun again and renewing its projectile follow the new count set by
    // IncreaseShots.
    Shooter()->SwitchGun(gun);
    gun->UpdateProjectile(nullptr);
  } else if (kind == LevelType::TimeTrial && gun) {
    if (UILevelText* banner = SpecialLevelTextObject) {
      // Undoes the red of the last countdown; the new one starts with turnedRed false and colours
      // the text again when its time comes.
      if (banner->TimerText) banner->TimerText->color = engine::Color::White();
      banner->DisplayTime(ThisLevelSettings->LevelTimer);
    }
    if (MusicManager* music = Music(runtime())) music->PlayRandomBonusMusic(true);
    Shooter()->SwitchGun(gun);
    co_await engine::Seconds{0.25};
    // Two countdowns would each take the frame time off the same LevelTimer, and the clock would
    // run twice as fast.
    if (countDown_) StopRoutine(countDown_);
    countDown_ = StartRoutine(CountDownTimer());
  }
  co_await NextFrame{};
}

}  // namespace kestrabo
