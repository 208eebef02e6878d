#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/app/FrameTimeHistogram.h"
#include "game/autoplay/SoakFindings.h"

namespace kestrabo {

// The JSON summary of a run (--report FILE).
struct RunReport {
  int exitCode = 0;
  int64_t frames = 0;
  uint32_t seed = 0;
  std::string scene;
  std::string renderer;
  int drawCalls = 0;
  int instances = 0;
  std::string screenshot;

  // What was played; written only for runs of the game scene.
  struct Game {
    std::vector<std::string> kinds;    // LevelType name of each level, in order
    std::vector<int> gameLevels;       // the GameLevel each was played at
    std::vector<std::string> results;  // "finished" or "failed"
    std::vector<std::string> models;   // the animal of each: its model name, "birds" in a bird season
    int finished = 0;
    int failed = 0;
    int gameLevel = 0;  // the level number the game had at the end
    int money = 0;      // the coins at the end
    // What the store's file holds at the end, read back from it (null when
    // it holds no record), and the saves that did not reach it.
    std::optional<int> savedGameLevel;
    std::optional<int> savedMoney;
    int saveFailures = 0;
    std::map<std::string, int> shots;     // ammunition units taken, by ProjectileType name
    std::map<std::string, int> releases;  // slingshot releases, by the ProjectileType in hand
    std::string stateHash;                // fingerprint of the levels' results and the record
    int64_t voxelsKnocked = 0;
    // Seconds from the start of the process to the first moment a shot
    // could be taken; below 0 when none could be in the run.
    double firstShotSeconds = -1.0;
    std::map<std::string, int> purchases;  // shop purchases by kind
    std::map<std::string, int> panels;     // modal panels opened, by name
    std::map<std::string, int> ads;        // advertising cards: interstitial, rewarded_started, rewarded_finished
    // starting_money + the sum of coins_by_source - coins_spent = money.
    int64_t startingMoney = 0;
    std::map<std::string, int64_t> coinsBySource;  // level_win, idle, ads, bonus, birds
    int64_t coinsSpent = 0;
    // The bonus birds: spawned = hit + escaped + popped + flying (still in the air).
    struct Birds {
      int spawned = 0, hit = 0, escaped = 0, popped = 0, flying = 0;
      std::map<std::string, int> rewards;  // by the BonusType name actually paid
      std::vector<int> hitsPerLevel;       // parallel to kinds
    } birds;

    // One a level, in order: what it was, how it went, what it paid.
    struct Purchase {
      std::string kind;
      int coins = 0;
      double atSeconds = 0.0;
    };
    struct LevelRecord {
      std::string kind;
      std::string gun;  // empty (null) but for special levels
      std::string result;
      int gameLevel = 0;
      std::string model;
      int shots = 0;
      int releases = 0;
      double seconds = 0.0;
      double endSeconds = 0.0;
      std::map<std::string, int64_t> coinsBySource;
      int64_t coinsSpent = 0;
      std::vector<Purchase> purchases;
    };
    std::vector<LevelRecord> levelRecords;
  };
  bool hasGame = false;
  Game game;
  // Levels given up as stuck and the game's rules broken (checked with
  // --check-invariants; listed always, empty when nothing was found).
  SoakFindings findings;

  // Processing time of the frames, milliseconds, and the run's wall time.
  double frameMsP50 = 0.0, frameMsP99 = 0.0, frameMsMax = 0.0;
  double wallSeconds = 0.0;
  // Resident memory: the run's peak, and what was held as each level ended.
  double peakRssMb = 0.0;
  std::vector<double> rssMbByLevel;

  // Nearest-rank percentiles of `frameMs` (which it sorts).
  void SetFrameTimes(std::vector<double> frameMs);
  void SetFrameTimes(const FrameTimeHistogram& frames);

  std::string ToJson() const;
  // Written whole to a temporary file and renamed, so a reader never sees half a report.
  bool Write(const std::string& path, std::string& error) const;
  static std::string Escape(const std::string& s);
};

}  // namespace kestrabo
