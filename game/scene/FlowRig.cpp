/*
 * Creates the components that run the levels and joins them to the stage, the shot and the HUD
 * through plain pointers. The calls go in one order: BuildFlowRig makes the managers, WireRigs
 * links them once the other rigs exist, and BuildGameManager adds the game manager and records it
 * in the same FlowRig. The stage, shot and HUD parts that WireRigs writes through must exist,
 * while the difficulty manager and the hit wall may be null and are passed on as null.
 */
#include "game/scene/FlowRig.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/destruction/CameraShake.h"
#include "game/destruction/DestroyManager.h"
#include "game/destruction/FloodFill3d.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/HitWallManager.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/scene/ShotRig.h"
#include "game/scene/VoxelStage.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"

namespace kestrabo {

using namespace engine;

FlowRig BuildFlowRig(Scene& scene, const FlowRigOptions& o) {
  FlowRig f;
  f.saveLoad = &scene.CreateObject("SaveLoadManager").AddComponent<SaveLoadManager>();
  f.levelManager = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
  if (o.difficulty) {
    f.difficulty = &scene.CreateObject("GameDifficultyManager").AddComponent<GameDifficultyManager>();
    f.difficulty->mySAveLoadMgr = f.saveLoad;
  }
  if (o.hitWall) {
    // A box the size of the model, hidden unless placed.
    f.hitWall = &scene.CreateObject("HitWallManager").AddComponent<HitWallManager>();
    SceneObject& wall = scene.CreateObject("LocalHitWall");
    wall.SetLayer(o.layers.HitWall);
    f.hitWall->LocalHitWall = &wall.AddComponent<BoxCollider>();
    f.hitWall->MinLocalHitValue = o.hitWall->MinLocalHitValue;
    f.hitWall->MaxLocalHitValue = o.hitWall->MaxLocalHitValue;
    f.hitWall->SaveLoadForTesting = f.saveLoad;
    // Only the wall's own object is switched. The manager sits on another object, so it stays
    // active when the wall is off.
    wall.SetActive(o.hitWall->active);
  }
  return f;
}

// Returns the shared record itself, not a copy of its values, so whatever is later written into it
// reaches every holder. ExplosiveTMP and ExplosiveMain both give ExploSet, for example; a kind
// without a case of its own gives GranadeSet.
std::shared_ptr<ProjSets> SettingsFor(const ShootingManager& sm, ProjectileType kind) {
  switch (kind) {
    case ProjectileType::Normal:
      return sm.NormalSet;
    case ProjectileType::Explosive:
    case ProjectileType::ExplosiveTMP:
    case ProjectileType::ExplosiveMain:
      return sm.ExploSet;
    case ProjectileType::ShotGun:
    case ProjectileType::ShotGunTMP:
    case ProjectileType::ShotGunMain:
      return sm.ShotGunSet;
    case ProjectileType::MachineGun:
    case ProjectileType::MachineGunTMP:
    case ProjectileType::MachineGunMain:
      return sm.MachGunSet;
    default:
      return sm.GranadeSet;
  }
}

void WireRigs(const FlowRig& f, const VoxelStage& stage, const ShotRig& shot, const Hud& hud) {
  DestroyManager& dm = *stage.destroyManager;
  dm.myCamera = shot.camera;
  dm.CameraShaker = shot.shaker;
  dm.saveLoadMgr = f.saveLoad;
  dm.GameDiffMAnager = f.difficulty;
  dm.AimController = hud.aim;
  stage.floodFill->mySaveLoadMgr = f.saveLoad;
  stage.floodFill->myCamera = shot.camera;

  shot.trajectory->destroyManager = stage.destroyManager;

  SaveLoadManager& sl = *f.saveLoad;
  sl.ShotMgr = shot.shooting;
  hud.ui->FollowProgress(sl);
  sl.myLvlMgr = f.levelManager;
  sl.objectCreator = stage.constructor;
  sl.gameDifManager = f.difficulty;
  sl.hitWallManager = f.hitWall;
  // The list of buttons is copied here, so a button added to the HUD afterwards would not be in
  // it.
  sl.AllGunsTypes.assign(hud.guns.begin(), hud.guns.end());

  LevelManager& lm = *f.levelManager;
  // The constructor, the destroy manager and the shooting manager each go into two fields of the
  // level manager. Both fields of a pair must name the same object, so change them together.
  lm.ObjectCreator = stage.constructor;
  lm.saveLoadManager = f.saveLoad;
  lm.destroyManager = stage.destroyManager;
  lm.myObjConstructor = stage.constructor;
  lm.myDestrMgr = stage.destroyManager;
  lm.gameDiffMAnager = f.difficulty;
  lm.myShootMgr = shot.shooting;
  lm.ShootingManager = shot.shooting;
  lm.myUIMAnager = hud.ui;

  UIManager& ui = *hud.ui;
  ui.myLevelMAnager = f.levelManager;
  ui.mySaveLoadmgr = f.saveLoad;

  ShootingManager& sm = *shot.shooting;
  sm.myLevelManager = f.levelManager;
  sm.mysaveLoadMgr = f.saveLoad;
  sm.AimManager = hud.aim;
  sm.myUIAimSystem = hud.aim;
  sm.gameDifMgr = f.difficulty;
  sm.htWallMgr = f.hitWall;
  sm.ballTrajectory = shot.trajectory;
  sm.objectConstructor = stage.constructor;
  sm.destroyManager = stage.destroyManager;
  hud.ui->FollowShooting(sm);
  sm.myCameraShaker = shot.shaker;
  // Needs the button's ProjType and the shooting manager's records to be in place already, since
  // the kind picks the record that is stored.
  for (UIPowerUpShower* g : hud.guns) g->Settings = SettingsFor(sm, g->ProjType);
}

// Takes the flow rig by reference to fill in gameManager; a copy of the rig made before this call
// keeps its null.
GameManager& BuildGameManager(Scene& scene, FlowRig& f, const VoxelStage& stage, const ShotRig& shot, const Hud& hud) {
  f.gameManager = &scene.CreateObject("GameManager").AddComponent<GameManager>();
  GameManager& gm = *f.gameManager;
  gm.destrManager = stage.destroyManager;
  gm.gameDifManager = f.difficulty;
  gm.myAimController = hud.aim;
  gm.ShootingMgr = shot.shooting;
  gm.myUIMAnager = hud.ui;
  gm.SaveLoadManager = f.saveLoad;
  gm.myLevelManager = f.levelManager;
  gm.ObjectCreator = stage.constructor;
  return gm;
}

}  // namespace kestrabo
