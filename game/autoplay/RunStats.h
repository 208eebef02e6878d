#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/autoplay/SoakFindings.h"
#include "game/autoplay/StateHash.h"
#include "game/birds/BirdCounts.h"
#include "game/common/CoinSource.h"
#include "game/common/LevelType.h"
#include "game/common/ProjectileType.h"

namespace kestrabo {

// What happened in a run, kept outside the scene so that it outlives a
// reload of the game scene: the levels closed, the ammunition taken from
// each gun, the finger releases, the voxels knocked off, and a fingerprint
// of the run's decisions.
struct RunStats {
  // A shop purchase: its kind, what it cost and when, in seconds of the
  // run (frames at 60 a second, so the shop's stopped game time counts).
  struct Purchase {
    std::string kind;
    int coins = 0;
    double atSeconds = 0.0;
  };
  struct Level {
    int GameLevel = 0;  // the saved level number while it was played
    LevelType levelType = LevelType::NONE;
    bool finished = false;
    bool failed = false;
    std::string model;  // the animal played: its model name, "birds" for a bird season
    // The special level's gun; nullopt for the other kinds.
    std::optional<ProjectileType> gun;
    int shots = 0;     // ammunition units taken (normal balls fired) in the level
    int releases = 0;  // slingshot releases in the level
    // Game time from the level's load to its end, and the run's time at its end.
    double seconds = 0.0;
    double endSeconds = 0.0;
    // Coins earned by source and spent from the level's load (the run's
    // start for the first) to the next level's load, its reward panel
    // included, and what was bought then.
    std::map<CoinSource, int64_t> coinsBySource;
    int64_t coinsSpent = 0;
    std::vector<Purchase> purchases;
    // What the player owns once the level is closed.
    int skinsOwned = 0;
    int gunsOwned = 0;  // of the four guns for sale
  };
  std::vector<Level> levels;
  std::map<ProjectileType, int> shots;     // ammunition units taken; for the normal gun, shots fired
  std::map<ProjectileType, int> releases;  // slingshot releases with each gun in hand
  StateHash state;                         // folded at each level end
  int64_t voxelsKnocked = 0;               // in levels already reset
  int knockedThisLevel = 0;                // so far in the level on screen
  // The first moment a shot could be taken: the handle live, a shot cycle waiting.
  std::optional<std::chrono::steady_clock::time_point> firstShotReady;
  std::map<std::string, int> purchases;  // shop purchases by kind (a PowerUpType name, "ammo", "skin_select")

  // Modal panels opened, by name (money, idle_money, add_shots, add_time,
  // quit, tutorial), and advertising cards (interstitial,
  // rewarded_started, rewarded_finished).
  std::map<std::string, int> panels;
  std::map<std::string, int> ads;
  // The coins: as the run found them, earned by source, and spent.
  bool startingMoneyKnown = false;
  int64_t startingMoney = 0;
  std::map<CoinSource, int64_t> coinsBySource;
  int64_t coinsSpent = 0;
  BirdCounts birds;                   // what became of the bonus birds
  SoakFindings findings;              // stuck levels and broken rules, when watched
  std::vector<int> birdHitsPerLevel;  // parallel to levels
  // What the level now on screen has seen so far; closed into `levels`.
  Level current;
  double currentStartedAt = -1.0;  // game time of its load, below 0 before
  // From a level's end to the next one's load its panels are up: what they
  // pay and what is bought meanwhile is the closed level's.
  bool closingLevel = false;
  Level& Earning() { return closingLevel && !levels.empty() ? levels.back() : current; }

  // The progress record as the game holds it, kept every frame: what the
  // run ended with, whether or not the store could save it.
  std::optional<int> gameLevel;
  std::optional<int> money;

  // The game scene's controls and model on the screen (ScreenLayout), for a
  // driver that touches the screen as a player does; empty while no game
  // scene runs.
  std::function<std::string()> describeLayout;

  int64_t TotalKnocked() const { return voxelsKnocked + knockedThisLevel; }
};

}  // namespace kestrabo
