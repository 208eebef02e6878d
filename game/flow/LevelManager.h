#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/common/GunsLevelType.h"
#include "game/common/LevelType.h"
#include "game/common/ProjectileType.h"
#include "game/economy/LevelState.h"

namespace engine {
class Transform;
}

namespace kestrabo {

class AutoRotator;
class BonusManager;
class DestroyManager;
class GameDifficultyManager;
class Gun;
class ObjectConstructor;
class SaveLoadManager;
class ShootingManager;
class SwipeToRotate;
class TutorialManager;
class UIBonusLevel;
class UILevelText;
class UIManager;
class UIPowerUpShower;

// Owns the level as a unit of play: which kind comes next (four normal
// levels, then a time trial or a limited-shots level, and a bird season
// after a special level that was won), its settings, the reset and the
// load of each kind, when it is won or lost, and the closing steps the
// game loop calls between levels.
//
// Several components are wired twice under two names, as the scene has
// them; each step reads the name it is given and falls back on the other.
class LevelManager : public LevelState {
 public:
  TutorialManager* TutManager = nullptr;          // started on the very first level
  UIBonusLevel* myBonusStarCouterUI = nullptr;    // the star row
  ObjectConstructor* myObjConstructor = nullptr;  // model list, model parent
  DestroyManager* myDestrMgr = nullptr;           // fall-down flag
  UILevelText* SpecialLevelTextObject = nullptr;  // the level banner
  GameDifficultyManager* gameDiffMAnager = nullptr;
  BonusManager* Bonusmgr = nullptr;
  kestrabo::ShootingManager* myShootMgr = nullptr;  // gun switching
  kestrabo::SwipeToRotate* SwipeToRotate = nullptr;
  ObjectConstructor* ObjectCreator = nullptr;  // voxel pool, model build, voxel count
  UIManager* myUIMAnager = nullptr;
  kestrabo::ShootingManager* ShootingManager = nullptr;  // current gun, piece count
  SaveLoadManager* saveLoadManager = nullptr;            // the progress record
  DestroyManager* destroyManager = nullptr;              // ActiveVoxels, reset
  engine::Transform* CameraRotationParentLocal = nullptr;
  AutoRotator* autoRotator = nullptr;
  LevelType NextLEvelType = LevelType::NONE;
  // Development override of level generation (runs started with --dev).
  bool DebugLevel = false;
  LevelType DebuglevelType = LevelType::Normal;
  GunsLevelType GunsLevelTypeType = GunsLevelType::AllGunsAllowed;
  ProjectileType DebugProjType = ProjectileType::ExplosiveMain;
  int DebugAmmoCount = 5;
  int LevelNumber = 0;  // GameLevel as it was at the last reset
  bool TestFailedEnding = false;
  bool TestFailedPanel = false;
  bool TestFinished = false;  // forced into CurrentLevelFinished by the override
  bool StartTimer = false;    // the failure grace timer runs
  float elapsedTime = 0.0f;   // grace time so far, game seconds

  // Level lifecycle.
  engine::Routine ResetLevel();
  engine::Routine LoadCurrentLevel();
  void GenerateLevel();
  void FillLevel(LevelType GeneratedLevelType);
  // The level that GenerateLevel would make now is a normal one.
  bool IsNextLevelNormal() const;
  // True once the level has been won or lost; updates the win state.
  bool IsSomehowEnding() override;
  // Called by the shot cycle when IsSomehowEnding is true; the main loop
  // does the closing, so nothing happens here.
  void ProcessEnding() override {}
  void ResetAndStartBonusSpawningCoroutine(float MaxWaitTime);
  // Every voxel still standing falls; ends when none is left on the model.
  engine::Routine RemoveUnhittedVoxels();
  // Called after the level number has gone up, so it names the next level.
  engine::Routine ShowLevelWiningPanel(bool isNextLevelNormal);
  engine::Routine UpdateStartUI(bool isNextLevelNormal);
  // Erases the saved progress.
  void ClearData();

  // Level kinds.
  engine::Routine LoadNormalLevel(LevelType OldLevel);
  engine::Routine LoadTimeTrialLevel();
  engine::Routine LoadLimitedShotsLevel();
  engine::Routine LoadBirdSeasonLevel();
  engine::Routine CountDownTimer();
  engine::Routine ShowLoosingPanel();
  // Set, not add; timer in minutes.
  void IncreaseTimer(float timer) override;
  void IncreaseShots(int shots) override;
  // The player took the losing offer: the level goes on.
  void UpdateLoosing() override;

  // The grace timer, and the progress bar following the fallen voxels.
  void Update() override;

  // The voxel count of the model that a level number selects.
  int ModelVoxelCount(int levelNumber);

 private:
  engine::Routine UpdateLoosingLevel();
  // The common end of the loads that build a model.
  engine::Routine FinishModelLoad();
  bool DevelopmentOverride() const;
  int GameLevel() const;
  ObjectConstructor* Models() const;
  DestroyManager* Destroyer() const;
  kestrabo::ShootingManager* Shooter() const;
  void SwitchToSpecialGun();
  std::vector<Gun*> SpecialGunOnly() const;

  engine::RoutineHandle BonusSpawningRoutine;
  engine::RoutineHandle countDown_;
  int shownFallen_ = -1;  // voxels down when the progress bar was last written
};

}  // namespace kestrabo
