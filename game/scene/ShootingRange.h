#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/common/AnimalType.h"
#include "game/common/GameLayers.h"
#include "game/common/ProjectileType.h"
#include "game/economy/ProjSets.h"
#include "game/scene/ShotRig.h"

namespace kestrabo {

// The camera, trajectory, shooting and aiming types come with the shot rig.
class CrossMover;
class DestroyManager;
class LevelManager;
class ObjectConstructor;
class RangeDriver;
class SaveLoadManager;
class SOVoxelDatabaseIndexes;
class SoundManager;
class UIButtonWithPrice;
class UIManager;
class UIPowerUpShower;
struct ModelDatabase;

// A scene to shoot at, built from the game scene's rigs: one model on the
// voxel stage in front of the camera, the sound manager, the progress
// record, the level manager, the shot rig with the slingshot handle of the
// gameplay HUD, and the cross aim. A driver builds the model and then runs
// shot cycles as the game loop runs them during a level. Tests, the e2e run
// and the development view share it.
struct ShootingRange {
  struct Options {
    std::shared_ptr<const SOVoxelDatabaseIndexes> database;  // grid, voxel size and models
    int level = 0;                                           // which model is built
    const ModelDatabase* looks = nullptr;                    // skin models; without, projectiles are plain balls
    AnimalType skin = AnimalType::Cow;
    int trajectoryBalls = 10;
    float inTime = 1.0f;
    float planeDistance = 1.0f;  // the interface's plane in front of the camera
    float multiplyer = 8.0f;     // handle pull to aim movement
    // Guns owned at the start, with their shots.
    std::vector<std::pair<ProjectileType, int>> ownedGuns;
    // Per weapon; the kind of each record is set by the range.
    ProjSets normal, explosive, shotGun, machineGun, granade;
    GameLayers layers;
    bool runShotCycles = true;  // the driver fires; off, it only builds the model
    // Aiming by timing instead of the slingshot: the cross sweeps, taps fix it.
    bool crossAim = false;
    Options();
  };

  GameLayers layers;
  engine::Camera* camera = nullptr;
  CameraShake* shaker = nullptr;
  ObjectConstructor* constructor = nullptr;
  DestroyManager* destroyManager = nullptr;
  SoundManager* sound = nullptr;
  SaveLoadManager* saveLoad = nullptr;
  LevelManager* levelManager = nullptr;
  UIManager* ui = nullptr;
  ShootingManager* shooting = nullptr;
  BallTrajectory* trajectory = nullptr;
  UIDrag* aim = nullptr;
  InterfaceCamera* uiCamera = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Transform* aimBase = nullptr;  // ObjectExtendBounds' object
  std::vector<UIPowerUpShower*> guns;
  UIButtonWithPrice* buyAmmo = nullptr;
  CrossMover* cross = nullptr;  // hidden until the cross aim runs
  RangeDriver* driver = nullptr;

  // Builds the whole scene in one construction, so every component wakes
  // with its fields set. The runtime's services (physics, event system,
  // renderer, audio) are expected to be attached already.
  static ShootingRange Build(engine::Scene& scene, const Options& options);

  UIPowerUpShower* Gun(ProjectileType kind) const;
};

}  // namespace kestrabo
