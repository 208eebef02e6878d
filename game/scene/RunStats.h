#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "game/common/LevelType.h"
#include "game/common/ProjectileType.h"

namespace kestrabo {

// What happened in a run, kept outside the scene so that it outlives a
// reload of the game scene: the levels closed, the shots taken with each
// gun, and the voxels knocked off.
struct RunStats {
  struct Level {
    int GameLevel = 0;  // the saved level number while it was played
    LevelType levelType = LevelType::NONE;
    bool finished = false;
    bool failed = false;
  };
  std::vector<Level> levels;
  std::map<ProjectileType, int> shots;
  int64_t voxelsKnocked = 0;  // in levels already reset
  int knockedThisLevel = 0;   // so far in the level on screen
  // The first moment a shot could be taken: the handle live, a shot cycle waiting.
  std::optional<std::chrono::steady_clock::time_point> firstShotReady;

  int64_t TotalKnocked() const { return voxelsKnocked + knockedThisLevel; }
};

}  // namespace kestrabo
