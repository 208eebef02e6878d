#pragma once
#include <memory>
#include <string>

#include "game/app/AppOptions.h"

namespace engine {
class Runtime;
}

namespace kestrabo {

struct RunStats;

// What installing the game's scenes came to: the scene to start with, or
// the exit code and the one line that says why the run cannot go on.
struct InstallResult {
  std::string scene;
  int exitCode = 0;
  std::string message;
  std::shared_ptr<RunStats> stats;  // the run's record, filled as it plays
};

// Loads and checks the data files (scene data, model database, sound bank)
// and registers the loading scene and the game scene "Kestrabo". A bad
// data file stops the run with exit code 3.
InstallResult InstallKestrabo(engine::Runtime& runtime, const AppOptions& options);

}  // namespace kestrabo
