#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/common/LevelType.h"

namespace engine {
class AdvertisingClient;
}

namespace kestrabo {

class DestroyManager;
class AdsManager;
class UIManager;
class GameManager;
class LevelSettins;
class ObjectConstructor;
struct ModelDatabase;
class SaveLoadManager;
class ShootingManager;
class TutorialManager;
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
  UIManager* ui = nullptr;                         // the panels it opens
  const engine::AdvertisingClient* ads = nullptr;  // the cards it shows
  AdsManager* adsManager = nullptr;                // rewarded cards watched to their end
  TutorialManager* tutorial = nullptr;             // its panel is counted; its pull is no release

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // A shot cycle waits and the handle is there for a finger.
  bool ShotCanBeTaken() const;
  std::string ModelPlayed(LevelType kind) const;

  bool wasDragging_ = false;
  int lastActive_ = 0;
  size_t levelsSeen_ = 0;
  int interstitialsSeen_ = 0;  // of the client's cards, counted so far
  int rewardedSeen_ = 0;
  const LevelSettins* levelSettings_ = nullptr;  // of the level on screen
};

}  // namespace kestrabo
