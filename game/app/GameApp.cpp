#include "game/app/GameApp.h"

#include <fmt/format.h>

#include <cstdio>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "game/app/AppServices.h"
#include "game/app/RunReport.h"
#include "game/scene/ModelViewer.h"

namespace kestrabo {

GameApp::GameApp(AppOptions options, GameInstaller installGame)
    : options_(std::move(options)), installGame_(std::move(installGame)) {}

GameApp::~GameApp() {
  // The scene goes before the services its components talk to.
  runtime_.reset();
  services_.reset();
}

std::string GameApp::StartScene(std::string& notice) {
  ModelViewer::Options viewer;
  viewer.modelIndex = options_.viewModel >= 0 ? options_.viewModel : 0;
  ModelViewer::Register(*runtime_, viewer);
  if (options_.viewModel >= 0) return ModelViewer::kSceneName;
  if (installGame_) return installGame_(*runtime_, options_);
  notice =
      "kestrabo: the game itself is not in this build yet; showing the model viewer instead "
      "(kestrabo --view-model N picks a model).";
  return ModelViewer::kSceneName;
}

int GameApp::Run() {
  engine::Runtime::Options ro;
  ro.seed = options_.seed;
  ro.fixedFrameTime = options_.fixedFrames() ? 1.0 / 60.0 : 0.0;
  runtime_ = std::make_unique<engine::Runtime>(ro);
  services_ = std::make_unique<AppServices>();
  std::string error;
  if (!services_->Attach(*runtime_, options_, error)) {
    std::fprintf(stderr, "kestrabo: %s\n", error.c_str());
    WriteReport(1, "");
    return 1;
  }
  if ((options_.autoplay || options_.levels > 0) && !installGame_) {
    std::fprintf(stderr, "kestrabo: --autoplay needs the game scene, which this build does not have yet\n");
    WriteReport(2, "");
    return 2;
  }
  if (!options_.configFile.empty() && !installGame_)
    std::fprintf(stderr, "kestrabo: note: %s is scene data of the game, which this build does not have yet\n",
                 options_.configFile.c_str());

  std::string notice;
  const std::string scene = StartScene(notice);
  if (!notice.empty()) std::printf("%s\n", notice.c_str());
  runtime_->sceneManager().LoadNow(scene);

  engine::Runtime& rt = *runtime_;
  engine::SdlPlatform* platform = services_->platform.get();
  while (!rt.quitRequested() && (options_.frames < 0 || rt.time().frameCount < options_.frames)) {
    // A desktop game in the background sleeps until it is brought back.
    if (platform && platform->paused() && platform->pauseInBackground) {
      platform->Pump(rt, 100);
      continue;
    }
    rt.Step();
  }
  rt.SendApplicationQuit();

  int code = 0;
  if (!options_.screenshot.empty()) {
    if (!services_->renderer->SaveScreenshot(options_.screenshot, error)) {
      std::fprintf(stderr, "kestrabo: screenshot: %s\n", error.c_str());
      code = 1;
    }
  }
  WriteReport(code, scene);
  return code;
}

void GameApp::WriteReport(int exitCode, const std::string& scene) const {
  if (options_.reportFile.empty()) return;
  RunReport report;
  report.exitCode = exitCode;
  report.scene = scene;
  report.seed = options_.seed;
  if (runtime_) report.frames = runtime_->time().frameCount;
  if (services_ && services_->renderer) {
    report.renderer = services_->renderer->backend().name();
    report.drawCalls = services_->renderer->stats().drawCalls;
    report.instances = services_->renderer->stats().instances;
  }
  report.screenshot = options_.screenshot;
  std::string error;
  if (!report.Write(options_.reportFile, error)) std::fprintf(stderr, "kestrabo: report: %s\n", error.c_str());
}

}  // namespace kestrabo
