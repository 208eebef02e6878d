/*
 * Runs the level from reset to closing. ResetLevel clears what the last round left behind, then
 * LoadCurrentLevel fills ThisLevelSettings and waits for the load that fits its kind. During play
 * Update drives the grace timer and the progress bar, while IsSomehowEnding judges win or loss;
 * the two talk through StartTimer, elapsedTime and ShowFailedPanel. The saved record carries the
 * level number and the earned bird season from one level to the next. The closing steps still read
 * the finished level's settings, so they belong before the next load.
 */
#include "game/flow/LevelManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/routine/Waits.h"
#include "game/birds/BonusManager.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/TutorialManager.h"
#include "game/hud/UIBonusLevel.h"
#include "game/hud/UILevelText.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/shooting/AutoRotator.h"
#include "game/shooting/SwipeToRotate.h"
#include "game/voxels/ObjectConstructor.h"

namespace kestrabo {

using engine::NextFrame;

// At least one of the two names must be wired, because callers use the result without a null test.
ObjectConstructor* LevelManager::Models() const {
  return myObjConstructor ? myObjConstructor : ObjectCreator;
}
DestroyManager* LevelManager::Destroyer() const {
  return myDestrMgr ? myDestrMgr : destroyManager;
}
kestrabo::ShootingManager* LevelManager::Shooter() const {
  return myShootMgr ? myShootMgr : ShootingManager;
}

// The order of the tests matters: application() is asked for only once the runtime is known to
// have one.
bool LevelManager::DevelopmentOverride() const {
  return DebugLevel && runtime().hasApplication() && runtime().application().isDevelopmentBuild;
}

int LevelManager::GameLevel() const {
  return saveLoadManager->LastSavedData->GameLevel;
}

// An index outside the list counts as a model of 0 voxels: with three models, both -1 and 3 give
// 0.
int LevelManager::ModelVoxelCount(int levelNumber) {
  ObjectConstructor& models = *Models();
  const int index = models.ReturnNewLevel(levelNumber);
  if (index < 0 || index >= static_cast<int>(models.RandomVoxelDataList.size())) return 0;
  return static_cast<int>(models.RandomVoxelDataList[static_cast<size_t>(index)]->ModelVoxels.size());
}

// ThisLevelSettings is left alone on purpose of order: LoadCurrentLevel still reads the previous
// kind from it. The flags are cleared before the first wait, so no frame passes with only some of
// them reset.
engine::Routine LevelManager::ResetLevel() {
  StartTimer = false;
  elapsedTime = 0.0f;
  if (BonusSpawningRoutine) StopRoutine(BonusSpawningRoutine);
  // The birds in the air finish their flight on their own.
  if (Bonusmgr) Bonusmgr->CurrentBonuses.clear();
  // A countdown left over from a time trial won early would otherwise run
  // on into the next level's settings.
  if (countDown_) StopRoutine(countDown_);
  // An empty handle keeps the later tests of countDown_ from taking the stopped countdown for a
  // running one.
  countDown_ = {};
  CurrentLevelFinished = false;
  ShowFailedPanel = false;
  CurrentLevelFailed = false;
  LevelNumber = GameLevel();
  if (SwipeToRotate) SwipeToRotate->ResetRotation();
  if (autoRotator) autoRotator->ResetRotation();
  saveLoadManager->ResetMainMachineGun();
  destroyManager->ResetTrigger();
  // No real count is -1, so the next bar update is written even when 0 voxels have fallen.
  shownFallen_ = -1;
  co_await ObjectCreator->ResetVoxels(LevelNumber);
  co_await NextFrame{};
}

engine::Routine LevelManager::LoadCurrentLevel() {
  // Must be read before the settings are replaced below. With no earlier level it is NONE, which
  // LoadNormalLevel treats as a change of kind.
  const LevelType OldLevel = ThisLevelSettings ? ThisLevelSettings->levelType : LevelType::NONE;
  if (DevelopmentOverride()) {
    // This path skips GenerateLevel, so it neither spends an earned bird season nor saves the
    // record.
    ThisLevelSettings = std::make_shared<LevelSettins>(DebuglevelType, GunsLevelTypeType, myUIMAnager, saveLoadManager,
                                                       ModelVoxelCount(GameLevel()),
                                                       std::vector<ProjectileType>{DebugProjType}, DebugAmmoCount);
  } else {
    GenerateLevel();
  }
  switch (ThisLevelSettings->levelType) {
    case LevelType::Normal:
      co_await LoadNormalLevel(OldLevel);
      break;
    case LevelType::TimeTrial:
      co_await LoadTimeTrialLevel();
      break;
    case LevelType::BirdSeason:
      co_await LoadBirdSeasonLevel();
      break;
    case LevelType::LimitedShots:
      co_await LoadLimitedShotsLevel();
      break;
    case LevelType::NONE:
      break;
  }
  // Started without waiting for it, so the tutorial runs beside the level while this load comes to
  // its end.
  if (TutManager && saveLoadManager->LastSavedData->GameLevel == 0) StartRoutine(TutManager->StartTutorial());
  co_await NextFrame{};
}

void LevelManager::GenerateLevel() {
  DataToSave& record = *saveLoadManager->LastSavedData;
  // Levels count from 0, so 4, 9 and 14 are the special ones. This test comes first: an earned
  // bird season has to wait for a number that is not special.
  if (record.GameLevel % 5 == 4) {
    FillLevel(runtime().random().Range(0, 2) == 1 ? LevelType::TimeTrial : LevelType::LimitedShots);
    saveLoadManager->ResetBonusMachineGun();
  } else if (record.BonusFinished) {
    // Spent here, before the Save below, so one win pays for one bird season.
    record.BonusFinished = false;
    FillLevel(LevelType::BirdSeason);
  } else {
    FillLevel(LevelType::Normal);
  }
  saveLoadManager->Save();
}

// The last two arguments are the guns to choose from and the ammunition, the places DebugProjType
// and DebugAmmoCount take in the override. NONE leaves the old settings standing.
void LevelManager::FillLevel(LevelType GeneratedLevelType) {
  const int voxelCount = ModelVoxelCount(GameLevel());
  const std::vector<ProjectileType> specialGuns = {ProjectileType::ExplosiveMain, ProjectileType::GranadeMain,
                                                   ProjectileType::MachineGunMain};
  switch (GeneratedLevelType) {
    case LevelType::Normal:
      ThisLevelSettings =
          std::make_shared<LevelSettins>(LevelType::Normal, GunsLevelType::AllGunsAllowed, myUIMAnager, saveLoadManager,
                                         voxelCount, std::vector<ProjectileType>{}, -1);
      break;
    case LevelType::TimeTrial:
      ThisLevelSettings = std::make_shared<LevelSettins>(LevelType::TimeTrial, GunsLevelType::OnlyOneActivsatedGun,
                                                         myUIMAnager, saveLoadManager, voxelCount, specialGuns, -1);
      break;
    case LevelType::BirdSeason:
      ThisLevelSettings = std::make_shared<LevelSettins>(LevelType::BirdSeason, GunsLevelType::OnlyOneActivsatedGun,
                                                         myUIMAnager, saveLoadManager, voxelCount,
                                                         std::vector<ProjectileType>{ProjectileType::ShotGunMain}, 5);
      break;
    case LevelType::LimitedShots:
      ThisLevelSettings = std::make_shared<LevelSettins>(LevelType::LimitedShots, GunsLevelType::OnlyOneActivsatedGun,
                                                         myUIMAnager, saveLoadManager, voxelCount, specialGuns, 5);
      break;
    case LevelType::NONE:
      break;
  }
}

// Repeats the tests of GenerateLevel without touching the record, so the two must change together.
// Ask before GenerateLevel runs: at level 5 with BonusFinished set this is false, but once the
// flag is spent it turns true.
bool LevelManager::IsNextLevelNormal() const {
  const DataToSave& record = *saveLoadManager->LastSavedData;
  return record.GameLevel % 5 != 4 && !record.BonusFinished;
}

// More than a question: each call also rewrites CurrentLevelFinished for a real level kind, and
// for special levels it starts or stops the grace timer and may earn a bird season.
bool LevelManager::IsSomehowEnding() {
  const LevelType kind = ThisLevelSettings ? ThisLevelSettings->levelType : LevelType::NONE;
  auto modelDone = [&] { return ObjectCreator->CurrentModelVoxelsCount == destroyManager->ActiveVoxels; };
  auto specialCount = [&] {
    Gun* gun = ThisLevelSettings->SpecialLevelGun;
    return gun ? gun->projCounter->Count : 0;
  };

  switch (kind) {
    case LevelType::Normal: {
      const bool finished = modelDone();
      CurrentLevelFinished = finished;
      // The override changes only the flag; the return value still follows the model.
      if (DevelopmentOverride()) CurrentLevelFinished = TestFinished;
      return finished;
    }
    case LevelType::BirdSeason:
      // There is no model to clear, so running out of shots is the win.
      CurrentLevelFinished = specialCount() < 1;
      return CurrentLevelFinished;
    case LevelType::TimeTrial:
    case LevelType::LimitedShots: {
      const float timer = ThisLevelSettings->LevelTimer;
      // Written as a negation so that a timer that is not a number also counts as run out.
      const bool exhausted = kind == LevelType::TimeTrial ? !(timer > 0.0f) : specialCount() <= 0;
      if (exhausted) {
        StartTimer = true;  // the grace timer runs on with its elapsed time
      } else {
        StartTimer = false;
        // New time or shots wipe the grace time, so the next run-out gets its full two seconds.
        elapsedTime = 0.0f;
      }
      const bool finished = modelDone();
      CurrentLevelFinished = finished;
      if (finished) {
        // Winning a special level earns a bird-season level, unless it was
        // already given up.
        if (!CurrentLevelFailed && saveLoadManager && saveLoadManager->LastSavedData)
          saveLoadManager->LastSavedData->BonusFinished = true;
        return true;
      }
      // On a loss this is true while CurrentLevelFinished stays false; that flag tells the two
      // endings apart.
      return ShowFailedPanel || CurrentLevelFailed;
    }
    case LevelType::NONE:
      break;
  }
  return false;
}

void LevelManager::Update() {
  if (StartTimer) {
    // The last shot's voxels may still be falling, hence the delay. With frames of 0.5 s, four
    // frames bring the sum to 2.0 and the fifth raises the panel flag.
    if (elapsedTime < 2.0f) {
      elapsedTime += time().deltaTime;
    } else {
      if (!CurrentLevelFinished) ShowFailedPanel = true;
      StartTimer = false;
      elapsedTime = 0.0f;
    }
  }

  // The progress bar counts the voxels knocked off the model. A lost
  // level's bar stays where the player left it: the sweep that clears the
  // rest away is no progress of theirs.
  if (myUIMAnager && ObjectCreator && destroyManager && ObjectCreator->CurrentModelVoxelsCount > 0 &&
      !CurrentLevelFailed) {
    // Capped so the bar cannot pass its end: 105 active voxels of a 100-voxel model show as 100.
    const int fallen = std::min(destroyManager->ActiveVoxels, ObjectCreator->CurrentModelVoxelsCount);
    if (fallen != shownFallen_) {
      shownFallen_ = fallen;
      myUIMAnager->UpdateSlider(static_cast<float>(fallen), static_cast<float>(ObjectCreator->CurrentModelVoxelsCount));
    }
  }
}

// The old spawner stops first, so two never run side by side. Without a Bonusmgr the handle ends
// up empty.
void LevelManager::ResetAndStartBonusSpawningCoroutine(float MaxWaitTime) {
  if (BonusSpawningRoutine) StopRoutine(BonusSpawningRoutine);
  BonusSpawningRoutine = Bonusmgr ? StartRoutine(Bonusmgr->StartSpawning(MaxWaitTime)) : engine::RoutineHandle{};
}

// It moves no voxel itself: it raises the flag, then looks once a frame until the parent has no
// children. Without a parent it ends at once.
engine::Routine LevelManager::RemoveUnhittedVoxels() {
  Destroyer()->FallDownAllStaticVoxels = true;
  engine::Transform* model = Models()->ModelVoxelsParent;
  while (model && model->childCount() > 0) co_await NextFrame{};
}

engine::Routine LevelManager::ShowLevelWiningPanel(bool isNextLevelNormal) {
  const bool wasNormal = ThisLevelSettings && ThisLevelSettings->levelType == LevelType::Normal;
  if (wasNormal && myUIMAnager && gameDiffMAnager) {
    // The number already names the next level: its model's size is the reward.
    const int voxelCount = ModelVoxelCount(GameLevel());
    co_await myUIMAnager->ShowMoneyPanel(myUIMAnager->ClaimMoneyPanel,
                                         gameDiffMAnager->RandomMultiplyerValue(voxelCount));
  }
  // Between two normal levels the birds and power-ups stay, and LoadNormalLevel relies on it: it
  // does not scale the power-ups up again in that case.
  if (wasNormal && isNextLevelNormal) co_return;
  if (BonusSpawningRoutine) StopRoutine(BonusSpawningRoutine);
  if (Bonusmgr) Bonusmgr->DestroyAllBonuses();
  co_await engine::Seconds{1.0};
  co_await myUIMAnager->ScaleDownAllPowerups();
}

// Normal to normal lights one star; normal to special lights it, then clears the row; special to
// normal brings the holders back. Between two special levels the row is left alone.
engine::Routine LevelManager::UpdateStartUI(bool isNextLevelNormal) {
  const bool wasNormal = ThisLevelSettings && ThisLevelSettings->levelType == LevelType::Normal;
  if (UIBonusLevel* stars = myBonusStarCouterUI) {
    if (wasNormal) co_await stars->ActivateNextStar();
    if (wasNormal && !isNextLevelNormal) co_await stars->DeactivateAllStart();
    if (!wasNormal && isNextLevelNormal) co_await stars->ActivateHolders();
  }
  if (SpecialLevelTextObject) co_await SpecialLevelTextObject->TurnOffLevelText();
}

void LevelManager::ClearData() {
  saveLoadManager->ClearDataAndPlayerPreffs();
}

}  // namespace kestrabo
