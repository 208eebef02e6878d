#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/AppOptions.h"
#include "game/app/FrameTimeHistogram.h"
#include "game/app/GameInstall.h"

namespace engine {
class Runtime;
}

namespace kestrabo {

struct AppServices;

// One run of the game: makes the runtime, attaches the platform services,
// loads the first scene, runs the frame loop and finishes the run (quit
// message, screenshot, report). The game's scenes plug in through
// `installGame`, which defaults to the game itself; --view-model opens the
// model viewer instead.
class GameApp {
 public:
  // Registers the game's scenes and names the one to start with.
  using GameInstaller = std::function<InstallResult(engine::Runtime&, const AppOptions&)>;

  explicit GameApp(AppOptions options, GameInstaller installGame = InstallKestrabo);
  ~GameApp();

  // The exit code: 0 done, 1 the platform failed (no display, no GL, a
  // screenshot that cannot be written) or an autoplay run ran out of its
  // frame budget, 2 a request this build cannot serve, 3 bad data files.
  int Run();

  engine::Runtime* runtime() const { return runtime_.get(); }

  // Frames an autoplay run may take for its levels before it counts as stuck.
  static int64_t AutoplayFrameBudget(int levels) { return 60 * 60 * 4 * static_cast<int64_t>(levels) + 3600; }

 private:
  int PrintSave() const;
  void WriteReport(int exitCode, const std::string& scene) const;

  AppOptions options_;
  GameInstaller installGame_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<AppServices> services_;
  std::shared_ptr<RunStats> stats_;
  FrameTimeHistogram frameMs_;
  std::vector<double> rssMbByLevel_;  // resident memory as each level ended
  double wallSeconds_ = 0.0;
};

}  // namespace kestrabo
