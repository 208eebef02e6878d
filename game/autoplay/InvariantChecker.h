#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace kestrabo {

class GameManager;
class ObjectConstructor;
class SaveLoadManager;
struct BlastOutcome;
struct RunStats;

// Checks the game's own rules while it runs and lists what breaks them in
// the run's findings:
// - "colliders": at each level's end every enabled collider belongs to a
//   standing voxel of the model, a moving body, a projectile, a bird or a
//   fixture of the scene (nothing left behind by a knocked voxel);
// - "blast": a blast that holds standing voxels knocks at least one;
// - "books": the coins as the run found them, plus what each source paid,
//   less what was spent, are the coins held, and never fewer than none
//   (each frame);
// - "store": at each level's end the stored progress record is the game's.
// It reads the scene only; it never asks the physics world anything.
class InvariantChecker : public engine::Component {
 public:
  std::shared_ptr<RunStats> stats;
  ObjectConstructor* constructor = nullptr;
  GameManager* gameManager = nullptr;
  SaveLoadManager* saveLoad = nullptr;
  // Reports of one rule in one level, at most; the rest are only counted.
  int maxReportsPerLevel = 10;

  void Start() override;
  void LateUpdate() override;
  void Blast(const BlastOutcome& blast);

  // The checks one by one: what breaks the rule, nothing when it holds.
  std::vector<std::string> StrayColliders() const;
  std::optional<std::string> Books() const;
  std::optional<std::string> StoreDiffers() const;

 private:
  // `level` -1: the level on screen.
  void Report(const char* invariant, std::string detail, int level = -1);
  // The level on screen: its place in the run.
  int Level() const;

  size_t levelsSeen_ = 0;
  std::map<std::pair<std::string, int>, int> reports_;
  std::optional<std::string> lastBooks_;  // a broken balance is told when it changes
};

}  // namespace kestrabo
