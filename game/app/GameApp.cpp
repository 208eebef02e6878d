#include "game/app/GameApp.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "game/app/AppServices.h"
#include "game/app/ResidentMemory.h"
#include "game/app/RunReport.h"
#include "game/common/ProjectileType.h"
#include "game/economy/PrintSaveAsJson.h"
#include "game/economy/SaveLoadManager.h"
#include "game/scene/ModelViewer.h"
#include "game/scene/RangeScene.h"
#include "game/scene/RunStats.h"
#include "game/voxels/UserModelsFolder.h"

namespace kestrabo {

namespace {

const char* LevelTypeName(LevelType t) {
  switch (t) {
    case LevelType::Normal:
      return "Normal";
    case LevelType::TimeTrial:
      return "TimeTrial";
    case LevelType::BirdSeason:
      return "BirdSeason";
    case LevelType::LimitedShots:
      return "LimitedShots";
    case LevelType::NONE:
      break;
  }
  return "NONE";
}

using Clock = std::chrono::steady_clock;

// Taken while the program is set up, before main runs: the process's start.
const Clock::time_point kProcessStart = Clock::now();

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

#ifdef __EMSCRIPTEN__
constexpr int kBackgroundWaitMs = 0;
#else
constexpr int kBackgroundWaitMs = 100;
#endif

}  // namespace

GameApp::GameApp(AppOptions options, GameInstaller installGame)
    : options_(std::move(options)), installGame_(std::move(installGame)) {}

GameApp::~GameApp() {
  // The scene goes before the services its components talk to.
  runtime_.reset();
  services_.reset();
}

int GameApp::PrintSave() const {
  auto prefs = engine::PlayerPrefs::OpenUserStore(kDataFolderName, options_.dataDir);
  if (!prefs) {
    std::fprintf(stderr, "kestrabo: the saved progress cannot be opened\n");
    return kPrintSaveUnreadable;
  }
  return PrintSaveAsJson(*prefs, std::cout);
}

int GameApp::Run() {
  if (const int code = Start(); code != kRunning) return code;
  while (Frame()) {
  }
  return Finish();
}

int GameApp::Start() {
  if (options_.printSave) return PrintSave();

  started_ = Clock::now();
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

  ModelViewer::Options viewer;
  viewer.modelIndex = options_.viewModel >= 0 ? options_.viewModel : 0;
  viewer.userModels = UserModelsFolder(options_.dataDir).value_or(std::filesystem::path());
  ModelViewer::Register(*runtime_, viewer);
  std::string scene = ModelViewer::kSceneName;
  if (!options_.aim.empty()) {
    // The development view of the shooting, on its own model.
    RangeScene::Register(*runtime_, options_.aim, options_.viewModel);
    scene = RangeScene::kSceneName;
  } else if (options_.viewModel < 0) {
    if (!installGame_) {
      std::fprintf(stderr, "kestrabo: this build has no game scene; try --view-model N\n");
      WriteReport(2, "");
      return 2;
    }
    InstallResult installed = installGame_(*runtime_, options_);
    if (installed.exitCode != 0) {
      if (!installed.message.empty()) std::fprintf(stderr, "%s\n", installed.message.c_str());
      WriteReport(installed.exitCode, "");
      return installed.exitCode;
    }
    scene = installed.scene;
    stats_ = installed.stats;
  }
  runtime_->sceneManager().LoadNow(scene);
  return kRunning;
}

bool GameApp::Frame() {
  engine::Runtime& rt = *runtime_;
  engine::SdlPlatform* platform = services_->platform.get();
  const bool untilLevels = options_.levels > 0 && stats_;
  const int64_t budget = untilLevels && options_.frames < 0 ? AutoplayFrameBudget(options_.levels) : -1;
  if (rt.quitRequested() || (options_.frames >= 0 && rt.time().frameCount >= options_.frames)) return false;
  if (untilLevels && static_cast<int>(stats_->levels.size()) >= options_.levels) return false;
  if (budget >= 0 && rt.time().frameCount >= budget) {
    std::fprintf(stderr, "kestrabo: autoplay played %zu of %d levels in %lld frames and stopped\n",
                 stats_->levels.size(), options_.levels, static_cast<long long>(budget));
    exitCode_ = 1;
    return false;
  }
  // A desktop game in the background sleeps until it is brought back; a
  // browser stops calling frames by itself, so there it only looks.
  if (platform && platform->paused() && platform->pauseInBackground) {
    platform->Pump(rt, kBackgroundWaitMs);
    return true;
  }
  const Clock::time_point t0 = Clock::now();
  rt.Step();
  frameMs_.Add(Seconds(Clock::now() - t0) * 1000.0);
  if (stats_ && stats_->levels.size() > rssMbByLevel_.size()) rssMbByLevel_.push_back(ResidentMemory::CurrentMb());
  return true;
}

int GameApp::Finish() {
  engine::Runtime& rt = *runtime_;
  std::string error;
  int code = exitCode_;
  rt.SendApplicationQuit();

  if (!options_.screenshot.empty()) {
    if (!services_->renderer->SaveScreenshot(options_.screenshot, error)) {
      std::fprintf(stderr, "kestrabo: screenshot: %s\n", error.c_str());
      code = 1;
    }
  }
  wallSeconds_ = Seconds(Clock::now() - started_);
  WriteReport(code, rt.sceneManager().activeSceneName());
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
  report.SetFrameTimes(frameMs_);
  report.wallSeconds = wallSeconds_;
  report.peakRssMb = ResidentMemory::PeakMb();
  report.rssMbByLevel = rssMbByLevel_;
  if (stats_) {
    report.hasGame = true;
    RunReport::Game& g = report.game;
    for (const RunStats::Level& l : stats_->levels) {
      g.kinds.push_back(LevelTypeName(l.levelType));
      g.models.push_back(l.model);
      g.gameLevels.push_back(l.GameLevel);
      g.results.push_back(l.finished ? "finished" : "failed");
      (l.finished ? g.finished : g.failed)++;
    }
    for (const auto& [kind, count] : stats_->shots) g.shots[std::string(ToString(kind))] += count;
    for (const auto& [kind, count] : stats_->releases) g.releases[std::string(ToString(kind))] += count;
    g.stateHash = stats_->state.Hex();
    g.voxelsKnocked = stats_->TotalKnocked();
    if (stats_->firstShotReady) g.firstShotSeconds = Seconds(*stats_->firstShotReady - kProcessStart);
    g.purchases = stats_->purchases;
    // Every name is written, a count of 0 included, so readers need not guess.
    for (const char* name : {"money", "idle_money", "add_shots", "add_time", "quit", "tutorial"})
      g.panels[name] = stats_->panels.count(name) ? stats_->panels.at(name) : 0;
    for (const char* name : {"interstitial", "rewarded_started", "rewarded_finished"})
      g.ads[name] = stats_->ads.count(name) ? stats_->ads.at(name) : 0;
    g.startingMoney = stats_->startingMoney;
    for (const auto& [source, name] : {std::pair{CoinSource::LevelWin, "level_win"},
                                       std::pair{CoinSource::Idle, "idle"}, std::pair{CoinSource::Ads, "ads"},
                                       std::pair{CoinSource::Bonus, "bonus"}, std::pair{CoinSource::Birds, "birds"}})
      g.coinsBySource[name] = stats_->coinsBySource.count(source) ? stats_->coinsBySource.at(source) : 0;
    g.coinsSpent = stats_->coinsSpent;
    // The record as it stands at the end, read back from the store the run saved to.
    if (services_ && services_->prefs) {
      if (auto text = services_->prefs->FindString("SaveableData"))
        if (auto record = SaveLoadManager::LoadBinaryFromString(*text)) {
          g.gameLevel = record->GameLevel;
          g.money = record->Money;
        }
      if (auto text = services_->prefs->FindStoredString("SaveableData"))
        if (auto record = SaveLoadManager::LoadBinaryFromString(*text)) {
          g.savedGameLevel = record->GameLevel;
          g.savedMoney = record->Money;
        }
      g.saveFailures = services_->prefs->saveFailures();
    }
  }
  std::string error;
  if (!report.Write(options_.reportFile, error)) std::fprintf(stderr, "kestrabo: report: %s\n", error.c_str());
}

}  // namespace kestrabo
