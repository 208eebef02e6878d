#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/PauseHold.h"
#include "game/common/LevelType.h"

namespace kestrabo {

class AdsManager;
class AnimateToTransform;
class DestroyManager;
class GameDifficultyManager;
class LevelManager;
class ObjectConstructor;
class SaveLoadManager;
class ShootingManager;
class UIDrag;
class UIManager;

// The conductor of the game scene. At creation it loads the progress record
// and sets up the interface; then one routine of its own restores the
// record into the interface, builds the voxel pool, fades the screen in and
// runs the endless level loop: reset, load, shoot until the level is won or
// lost, close it, and start again. It also saves when the application is
// paused or closed and opens the quit panel on the back key.
class GameManager : public engine::Component {
 public:
  // One level as it was closed: the numbers a run report and the tests read.
  struct PlayedLevel {
    int GameLevel = 0;  // the saved level number while it was played
    LevelType levelType = LevelType::NONE;
    bool finished = false;  // won
    bool failed = false;    // lost (the offer was declined)
  };

  DestroyManager* destrManager = nullptr;
  GameDifficultyManager* gameDifManager = nullptr;
  UIDrag* myAimController = nullptr;  // its aim point seeds each level's part search
  AnimateToTransform* CameraAnimation = nullptr;
  ShootingManager* ShootingMgr = nullptr;
  UIManager* myUIMAnager = nullptr;
  kestrabo::SaveLoadManager* SaveLoadManager = nullptr;
  LevelManager* myLevelManager = nullptr;
  ObjectConstructor* ObjectCreator = nullptr;
  AdsManager* Ads = nullptr;  // the interstitial between levels; none: no advertising
  // Guards: a running routine here means no second one may start.
  engine::RoutineHandle IdleMoneyCoroutine;
  engine::RoutineHandle QuitPanelRoutine;

  // Every level closed since the scene started, in order.
  std::vector<PlayedLevel> PlayedLevels;
  // The first level's model stands: the scene is ready to be shown.
  bool SceneReady = false;
  // Whether the loading card still lies over the scene: the coins earned
  // while away are offered once it has gone, never under it.
  std::function<bool()> LoadingCardShown;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;

 private:
  engine::Routine MainRoutine();
  engine::Routine IdleMoneyRoutine();
  void StartIdleMoney();
  void SaveWithTimestamp();
  bool Running(engine::RoutineHandle handle) const { return handle && IsRoutineRunning(handle); }
  bool DevelopmentMode() const;

  // The level's part search, which runs beside the shots.
  engine::RoutineHandle partSearch_;
  engine::PauseHold offerPause_;  // the losing offer holds the game still
};

}  // namespace kestrabo
