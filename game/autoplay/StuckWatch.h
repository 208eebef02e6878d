#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "game/autoplay/DudShots.h"

namespace kestrabo {

class DestroyManager;
class LevelManager;
class LevelSettins;
class ObjectConstructor;
class TutorialManager;
class UIDrag;
struct BlastOutcome;
struct ModelDatabase;
struct RunStats;

// Tells when a level with a model can no longer be finished by shooting:
// shots in a row that met the model and knocked nothing off, or a long
// while of game time with voxels standing and none knocked. Such a level is
// listed in the run's findings once; a bot's run then gives it up, knocking
// what still stands, so the run goes on (a normal level has no other end).
class StuckWatch : public engine::Component {
 public:
  std::shared_ptr<RunStats> stats;
  DestroyManager* destroyManager = nullptr;
  ObjectConstructor* constructor = nullptr;
  LevelManager* levelManager = nullptr;
  UIDrag* aim = nullptr;
  TutorialManager* tutorial = nullptr;   // its demonstration is no shot
  const ModelDatabase* looks = nullptr;  // names the model
  bool givesUp = false;
  int dudShotsInARow = 15;
  float quietSeconds = 120.0f;  // game time
  DudShots duds;

  // A shot's blast, two frames on.
  void Blast(const BlastOutcome& blast);
  void LateUpdate() override;

  float quietFor() const { return quiet_; }
  int giveUps() const { return giveUps_; }

 private:
  bool InPlay() const;
  void Stuck(const char* reason);

  float quiet_ = 0.0f;
  int lastActive_ = -1;
  const LevelSettins* level_ = nullptr;
  bool reported_ = false;
  bool wasDragging_ = false;
  int giveUps_ = 0;
};

}  // namespace kestrabo
