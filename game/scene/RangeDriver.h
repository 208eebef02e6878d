#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace kestrabo {
class CrossMover;
class DestroyManager;
class LevelManager;
class ProjCounter;
class ProjSets;
class ObjectConstructor;
class ShootingManager;
class UIDrag;
class UIManager;
class UIPowerUpShower;
}  // namespace kestrabo

namespace engine {
class Transform;
}

namespace kestrabo {

// Runs a shooting range as the game loop runs normal levels: hands the gun
// buttons their counters, builds the pool, takes the normal gun in hand;
// then, level after level on the same model, builds it, publishes its size,
// starts the disconnection check and, until the model is gone, shows the
// aim panel, turns the physics stepping on and waits for one shot cycle.
class RangeDriver : public engine::Component {
 public:
  ObjectConstructor* constructor = nullptr;
  DestroyManager* destroyManager = nullptr;
  LevelManager* levelManager = nullptr;
  ShootingManager* shooting = nullptr;
  UIManager* ui = nullptr;
  UIDrag* aim = nullptr;
  UIPowerUpShower* normalGun = nullptr;
  engine::Transform* aimBase = nullptr;  // moved to the model once it is built
  int level = 0;
  bool runShotCycles = true;
  CrossMover* cross = nullptr;  // set: aim by timing, round after round
  float voxelSize = 0.1f;
  // What the start-up restoration hands each gun button.
  struct GunSetup {
    UIPowerUpShower* button = nullptr;
    std::shared_ptr<ProjCounter> counter;
    std::shared_ptr<ProjSets> settings;
  };
  std::vector<GunSetup> guns;

  bool modelReady = false;     // the model stands and the first shot can come
  bool levelFinished = false;  // every voxel is down; the model is built again soon
  int shotCycles = 0;          // shot cycles that have ended

  void Start() override;

 private:
  engine::Routine Run();
};

}  // namespace kestrabo
