#pragma once
#include <cstddef>
#include <memory>

#include "engine/core/Component.h"

namespace kestrabo {

class DestroyManager;
class GameManager;
class ShootingManager;
class UIDrag;
struct RunStats;

// Keeps a run's record up to date from what the game itself shows: a shot
// is a released slingshot (with the gun in hand at that moment), a level
// is one the game manager has closed, and knocked-off voxels are read from
// the destroy manager before each level's reset zeroes them.
class RunTally : public engine::Component {
 public:
  std::shared_ptr<RunStats> stats;
  UIDrag* aim = nullptr;
  ShootingManager* shooting = nullptr;
  DestroyManager* destroyManager = nullptr;
  GameManager* gameManager = nullptr;

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  bool wasDragging_ = false;
  int lastActive_ = 0;
  size_t levelsSeen_ = 0;
};

}  // namespace kestrabo
