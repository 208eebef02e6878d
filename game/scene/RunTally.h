#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/common/LevelType.h"

namespace kestrabo {

class DestroyManager;
class GameManager;
class ObjectConstructor;
struct ModelDatabase;
class SaveLoadManager;
class ShootingManager;
class UIDrag;
struct RunStats;

// Keeps a run's record up to date from what the game itself shows: a shot
// is a unit of ammunition the shooting manager takes (a normal ball fired),
// a release is a let-go slingshot (with the gun in hand at that moment), a
// level is one the game manager has closed, folded into the run's
// fingerprint with the progress record as it stands then, and knocked-off
// voxels are read from the destroy manager before each level's reset zeroes
// them.
class RunTally : public engine::Component {
 public:
  std::shared_ptr<RunStats> stats;
  UIDrag* aim = nullptr;
  ShootingManager* shooting = nullptr;
  DestroyManager* destroyManager = nullptr;
  GameManager* gameManager = nullptr;
  SaveLoadManager* saveLoad = nullptr;  // whose record goes into the fingerprint
  // The model each level showed, named from the database.
  const ObjectConstructor* constructor = nullptr;
  const ModelDatabase* looks = nullptr;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  std::string ModelPlayed(LevelType kind) const;

  bool wasDragging_ = false;
  int lastActive_ = 0;
  size_t levelsSeen_ = 0;
};

}  // namespace kestrabo
