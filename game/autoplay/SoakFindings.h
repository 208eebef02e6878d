#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kestrabo {

// What the watchers of a bot's run found: levels no shot could finish,
// broken rules of the game, and how shots in flight fared while the view
// turned. Kept with the run's record, so it outlives a scene reload.
struct SoakFindings {
  struct StuckLevel {
    int level = 0;      // the level's place in the run, from 0
    int GameLevel = 0;  // its saved level number
    std::string model;
    int voxelsLeft = 0;
    int64_t frame = 0;
    std::string reason;  // "shots": shots at the model knocked nothing; "time": nothing knocked for long
  };
  struct Violation {
    int64_t frame = 0;
    int level = 0;  // the level on screen, its place in the run
    std::string invariant;
    std::string detail;
  };
  // Projectiles before their first contact: those held still sideways
  // (a large sideways speed and no sideways motion over several frames),
  // and of both, those in the air while the view turned.
  struct SidewaysHold {
    int projectiles = 0;
    int held = 0;
    int turnedInFlight = 0;
    int heldTurnedInFlight = 0;
  };

  std::vector<StuckLevel> stuckLevels;
  std::vector<Violation> invariantViolations;
  SidewaysHold sideways;
  bool checking = false;  // invariants were checked in this run
};

}  // namespace kestrabo
