#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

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
    int finished = 0;
    int failed = 0;
    int gameLevel = 0;                 // the saved level number at the end
    int money = 0;                     // the coins at the end
    std::map<std::string, int> shots;  // by ProjectileType name
    int64_t voxelsKnocked = 0;
    // Seconds from the start of the process to the first moment a shot
    // could be taken; below 0 when none could be in the run.
    double firstShotSeconds = -1.0;
  };
  bool hasGame = false;
  Game game;

  // Processing time of the frames, milliseconds, and the run's wall time.
  double frameMsP50 = 0.0, frameMsP99 = 0.0, frameMsMax = 0.0;
  double wallSeconds = 0.0;

  // Nearest-rank percentiles of `frameMs` (which it sorts).
  void SetFrameTimes(std::vector<double> frameMs);

  std::string ToJson() const;
  // Written whole to a temporary file and renamed, so a reader never sees half a report.
  bool Write(const std::string& path, std::string& error) const;
  static std::string Escape(const std::string& s);
};

}  // namespace kestrabo
