#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/app/AppOptions.h"
#include "game/app/FrameTimeHistogram.h"
#include "game/app/GameInstall.h"
#include "game/app/LayoutFile.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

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
  // frame budget, 2 a request this build cannot serve, 3 bad data files,
  // 4 another game is using the same data folder.
  int Run();

  // Run() in three steps, for platforms that call the frames back (a
  // browser): Start() gives kRunning or the run's exit code when it ended
  // there, Frame() runs one frame and says whether the run goes on, and
  // Finish() ends it and gives the exit code.
  static constexpr int kRunning = -1;
  static constexpr int kSecondGameExitCode = 4;
  int Start();
  bool Frame();
  int Finish();

  engine::Runtime* runtime() const { return runtime_.get(); }
  // What the game scene's run did so far; null for the other scenes.
  const RunStats* stats() const { return stats_.get(); }

  // Frames an autoplay run may take for its levels before it counts as stuck.
  static int64_t AutoplayFrameBudget(int levels) { return 60 * 60 * 4 * static_cast<int64_t>(levels) + 3600; }

 private:
  int PrintSave() const;
  // Another game holds the data folder: says so (a message box for a few
  // seconds on the desktop) and gives exit code 4.
  int RefuseSecondGame();
  static constexpr double kSecondGameMessageSeconds = 5.0;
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
  // True once the loading card is gone: the loading scene's own card, then
  // the cover the game scene lays over its first build. Play, once begun,
  // is not left again.
  bool InPlay();

  FrameTimeHistogram frameMs_;
  FrameTimeHistogram frameCpuMs_;  // the main thread's processor time
  FrameTimeHistogram playFrameMs_;
  FrameTimeHistogram playFrameCpuMs_;
  bool inPlay_ = false;
  std::string coverScene_;  // the scene the cover below was looked up in
  engine::Ref<engine::SceneObject> cover_;
  std::optional<LayoutFile> layoutFile_;  // with --layout-file
  std::vector<double> rssMbByLevel_;      // resident memory as each level ended
  double wallSeconds_ = 0.0;
  std::chrono::steady_clock::time_point started_;
  int exitCode_ = 0;
  bool paced_ = false;                         // frames kept to real time (a replay in a window)
  std::chrono::steady_clock::time_point due_;  // when the next paced frame is due
};

}  // namespace kestrabo
