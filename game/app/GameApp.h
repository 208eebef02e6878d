#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/AppOptions.h"
#include "game/app/FrameTimeHistogram.h"
#include "game/app/GameInstall.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"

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
  // Reads --replay and takes its seed and options; false (exit 3) when it does not read.
  bool LoadReplay();
  // After the services: a replay checks its version and digests and brings
  // its store, clock and input; a recorded run writes its header. A
  // non-zero exit code when the run cannot go on.
  int StartReplayOrRecording();
  ReplayFile DescribeRun() const;
  // The UTC clock of a recorded or replayed run follows its frames.
  void SetFrameClock(int64_t frame);

  std::optional<ReplayFile> replay_;
  ReplayRecorder recorder_;
  int64_t utcStartMicroseconds_ = 0;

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
