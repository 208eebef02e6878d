#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/app/AppOptions.h"

namespace engine {
class Runtime;
}

namespace kestrabo {

struct AppServices;

// One run of the game: makes the runtime, attaches the platform services,
// loads the first scene, runs the frame loop and finishes the run (quit
// message, screenshot, report). The game's own scenes plug in through
// `installGame`; until they exist the run offers the model viewer.
class GameApp {
 public:
  // Registers the game's scenes and returns the one to start with.
  using GameInstaller = std::function<std::string(engine::Runtime&, const AppOptions&)>;

  explicit GameApp(AppOptions options, GameInstaller installGame = nullptr);
  ~GameApp();

  // The exit code: 0 done, 1 the platform failed (no display, no GL, a
  // screenshot that cannot be written), 2 a request this build cannot serve.
  int Run();

  engine::Runtime* runtime() const { return runtime_.get(); }

 private:
  std::string StartScene(std::string& notice);
  void WriteReport(int exitCode, const std::string& scene) const;

  AppOptions options_;
  GameInstaller installGame_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<AppServices> services_;
};

}  // namespace kestrabo
