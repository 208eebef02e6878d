/*
 * Carries one run from its options to an exit code. Start builds the runtime and its services,
 * prepares a replay or a recording and loads the first scene; Frame makes one step and says
 * whether to go on; Finish closes the recording, saves the screenshot and writes the report. A
 * replay is read before the runtime exists, because it overwrites the seed and window size that
 * the runtime and services are built from. The installed game shares its statistics, which decide
 * when a bot's run ends and fill the game part of the report; the viewer scenes have none.
 */
#include "game/app/GameApp.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/sdl/BriefMessage.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "game/app/AppServices.h"
#include "game/app/ResidentMemory.h"
#include "game/app/RunReport.h"
#include "game/app/ThreadCpuClock.h"
#include "game/autoplay/RunStats.h"
#include "game/common/ProjectileType.h"
#include "game/common/SceneNames.h"
#include "game/config/ConfigLoader.h"
#include "game/economy/PrintSaveAsJson.h"
#include "game/economy/SaveLoadManager.h"
#include "game/replay/ReplayDigest.h"
#include "game/replay/ReplayPrefs.h"
#include "game/scene/ModelViewer.h"
#include "game/scene/RangeScene.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/UserModelsFolder.h"

namespace kestrabo {

namespace {

// Names for the report. The switch has no default, so a compiler can warn when a new level type
// lacks a case; NONE and values outside the enum fall through to the last return.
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

// Coins by source under their report names, a source without coins as 0.
void SourceNames(const std::map<CoinSource, int64_t>& coins, std::map<std::string, int64_t>& out) {
  // A new CoinSource must be added to this list too, or its coins are missing from the report
  // without any error.
  for (const auto& [source, name] : {std::pair{CoinSource::LevelWin, "level_win"}, std::pair{CoinSource::Idle, "idle"},
                                     std::pair{CoinSource::Ads, "ads"}, std::pair{CoinSource::Bonus, "bonus"},
                                     std::pair{CoinSource::Birds, "birds"}})
    out[name] = coins.count(source) ? coins.at(source) : 0;
}

using Clock = std::chrono::steady_clock;

// Taken while the program is set up, before main runs: the process's start.
const Clock::time_point kProcessStart = Clock::now();

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

#ifdef __EMSCRIPTEN__
// A browser calls the frames itself, and waiting here would hold up its page.
constexpr int kBackgroundWaitMs = 0;
#else
// Given to Pump on each turn in the background, so that the desktop loop does not spin while
// nothing is drawn.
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

// Works on the store alone, with no runtime or window, and its return value becomes the exit code
// of the program.
int GameApp::PrintSave() const {
  auto prefs = engine::PlayerPrefs::OpenUserStore(kDataFolderName, options_.dataDir);
  if (!prefs) {
    std::fprintf(stderr, "kestrabo: the saved progress cannot be opened\n");
    return kPrintSaveUnreadable;
  }
  return PrintSaveAsJson(*prefs, std::cout);
}

// Reads the replay and copies the recorded settings over the options, so that the rest of the
// start-up treats them as if they had been typed. Must run before the runtime is made; on failure
// the options are unchanged.
bool GameApp::LoadReplay() {
  ReplayParseResult read = ReplayFile::Load(options_.replayFile);
  if (!read.file) {
    std::fprintf(stderr, "kestrabo: replay %s: %s\n", options_.replayFile.c_str(), read.error.c_str());
    return false;
  }
  // From here on a set replay_ marks the run as a replay for the frame clock, the pacing and
  // StartReplayOrRecording.
  replay_ = std::move(read.file);
  const ReplayFile& r = *replay_;
  options_.seed = r.seed;
  options_.ads = r.ads;
  options_.startLevel = r.startLevel;
  options_.startMoney = r.startMoney;
  options_.givesUp = r.givesUp;
  options_.startScreen = r.startScreen;
  options_.dev = r.dev;
  options_.windowWidth = r.screenWidth;
  options_.windowHeight = r.screenHeight;
  // A file cut short plays what it holds.
  int64_t last = r.events.empty() ? 0 : r.events.back().frame;
  if (read.lastLineCut)
    std::fprintf(stderr,
                 "kestrabo: replay %s: its last line is cut short; playing to its last whole event (frame %lld)\n",
                 options_.replayFile.c_str(), static_cast<long long>(last));
  else if (!r.endFrame)
    std::fprintf(stderr, "kestrabo: replay %s has no end line; playing its %lld frames\n", options_.replayFile.c_str(),
                 static_cast<long long>(last));
  // The end line counts before the last event, since a run may go on after its last input: with an
  // end at 900 and the last event at 850, 900 frames are played. Without an end line it stops at
  // 850. The minimum of 1 keeps a replay without events from ending before its first frame. A
  // frame count set for --screenshot is replaced, so the picture shows the end of the replay.
  options_.frames = std::max<int64_t>(1, r.endFrame.value_or(last));
  return true;
}

// Used both for the header of a new recording and for the run that a replay is compared with, so
// both sides compute their digests in the same way. The start time, screen and stored progress are
// left for the recording to fill in.
ReplayFile GameApp::DescribeRun() const {
  ReplayFile f;
  f.version = KESTRABO_VERSION;
  std::filesystem::path config = options_.configFile;
  if (config.empty()) config = ConfigLoader::DefaultPath().value_or(std::filesystem::path());
  const std::filesystem::path models = FindModelManifest().value_or(std::filesystem::path()).parent_path();
  f.sceneDigest = ReplayDigest::SceneData(
      config, {{"models", models}, {"sounds", engine::AudioSystem::FindSoundFolder(kDataFolderName)}});
  f.userModelsDigest = ReplayDigest::UserModels(UserModelsFolder(options_.dataDir));
  f.seed = options_.seed;
  f.ads = options_.ads;
  f.startLevel = options_.startLevel;
  f.startMoney = options_.startMoney;
  // A replay has no bot, so the header carries the rule that the bot's run followed.
  f.givesUp = options_.givesUpStuckLevels();
  f.startScreen = options_.startScreen;
  f.dev = options_.dev;
  return f;
}

// Returns 0 to go on or an exit code to stop with. It needs the attached services, and must run
// before the game is installed and the scene loaded, so that they find the restored progress and
// the fixed clock.
int GameApp::StartReplayOrRecording() {
  engine::Runtime& rt = *runtime_;
  if (replay_) {
    const ReplayFile here = DescribeRun();
    const ReplayFile& r = *replay_;
    const std::string& file = options_.replayFile;
    std::string why;
    if (r.version != here.version)
      why = fmt::format("was recorded by version {} of the game; this is version {}", r.version, here.version);
    else if (r.sceneDigest != here.sceneDigest)
      why = fmt::format("was recorded with other scene data (digest {:016x}; here {:016x})", r.sceneDigest,
                        here.sceneDigest);
    else if (r.userModelsDigest != here.userModelsDigest)
      why = fmt::format(
          "was recorded with other models of the player's own (digest {:016x}; here {:016x}): give --data-dir a "
          "folder whose models/ holds the same .vox files",
          r.userModelsDigest, here.userModelsDigest);
    // The same input on other data would lead to another run, so a difference stops the replay
    // before it begins. The first one found is reported.
    if (!why.empty()) {
      std::fprintf(stderr, "kestrabo: replay %s %s\n", file.c_str(), why.c_str());
      return 3;
    }
    // Attach opened an in-memory store for a replay, so this does not touch the player's own
    // progress.
    if (!ReplayPrefs::Restore(*services_->prefs, r.prefs)) {
      std::fprintf(stderr, "kestrabo: replay %s: its stored progress cannot be set up\n", file.c_str());
      return 1;
    }
    utcStartMicroseconds_ = r.utcStartMicroseconds;
    // Takes the recorded screen in place of the size set by Attach, so that the recorded input
    // meets the same screen even in a headless replay.
    services_->eventSystem->SetScreenSize(r.screenWidth, r.screenHeight);
    services_->eventSystem->SetDpi(r.screenDpi);
    services_->input->Play(r.events);
  } else if (!options_.recordFile.empty()) {
    ReplayFile header = DescribeRun();
    // The system clock is read once. Later times are counted from this value, which the header
    // stores for the replay.
    utcStartMicroseconds_ =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    header.utcStartMicroseconds = utcStartMicroseconds_;
    header.screenWidth = services_->eventSystem->screenSize().x;
    header.screenHeight = services_->eventSystem->screenSize().y;
    header.screenDpi = services_->eventSystem->dpi();
    // Taken before the game has run, so the replay starts from the progress this run started from.
    header.prefs = ReplayPrefs::Take(*services_->prefs);
    std::string error;
    if (!recorder_.Open(options_.recordFile, header, error)) {
      std::fprintf(stderr, "kestrabo: record: %s\n", error.c_str());
      return 1;
    }
    recorder_.Listen(*services_->input);
  } else {
    return 0;
  }
  // Sets the time for the frames made so far, so that loading the scene already sees the fixed
  // clock.
  SetFrameClock(rt.time().frameCount);
  return 0;
}

// Gives recorded and replayed runs a UTC time that depends on the start and the frame number
// alone; other runs keep the real clock. Multiplying before dividing keeps the rounding from
// adding up: frame 1 is at 16666 microseconds and frame 60 at exactly 1000000, where 60 steps of
// 16666 would give 999960.
void GameApp::SetFrameClock(int64_t frame) {
  if (!replay_ && !recorder_.open()) return;
  // Whole microseconds from the start, so every machine reads the same time.
  const int64_t us = utcStartMicroseconds_ + frame * 1000000 / 60;
  runtime_->clock().SetUtcNow(engine::Clock::TimePoint(
      std::chrono::duration_cast<engine::Clock::TimePoint::duration>(std::chrono::microseconds(us))));
}

// Called when Attach stopped because the store is held elsewhere. That happens before the window
// and the renderer exist, so the notice needs a message box of its own, and the report has no
// renderer data.
int GameApp::RefuseSecondGame() {
  // Playing on from a copy would lose this game's progress, and writing it
  // later would undo the other game's: one game per data folder.
  const std::string& folder = services_->prefs->file().parent_path().string();
  std::fprintf(stderr, "kestrabo: another Kestrabo game is already using the saved data in %s; exiting\n",
               folder.c_str());
  if (!options_.headless)
    engine::BriefMessage::Show("Kestrabo is already running",
                               "Kestrabo is already running and using the saved data in " + folder +
                                   ".\n\nSwitch to that window to go on playing.",
                               kSecondGameMessageSeconds);
  WriteReport(kSecondGameExitCode, "");
  return kSecondGameExitCode;
}

// Start returns kRunning or the final exit code, so kRunning must differ from every code the
// program can exit with. A refused start skips Finish, as there is no running scene to quit.
int GameApp::Run() {
  if (const int code = Start(); code != kRunning) return code;
  while (Frame()) {
  }
  return Finish();
}

int GameApp::Start() {
  // Comes first so that printing the record opens no window and writes no report.
  if (options_.printSave) return PrintSave();
  if (!options_.replayFile.empty() && !LoadReplay()) {
    WriteReport(3, "");
    return 3;
  }

  started_ = Clock::now();
  engine::Runtime::Options ro;
  ro.seed = options_.seed;
  // 0 leaves the runtime on real time; runs that must repeat exactly get a fixed step.
  ro.fixedFrameTime = options_.fixedFrames() ? 1.0 / 60.0 : 0.0;
  runtime_ = std::make_unique<engine::Runtime>(ro);
  services_ = std::make_unique<AppServices>();
  std::string error;
  // Attach fails for two kinds of reasons. A store in use elsewhere has its own message and exit
  // code; the rest end with code 1.
  if (!services_->Attach(*runtime_, options_, error)) {
    if (services_->prefs && services_->prefs->heldElsewhere()) return RefuseSecondGame();
    std::fprintf(stderr, "kestrabo: %s\n", error.c_str());
    WriteReport(1, "");
    return 1;
  }
  if (int refused = StartReplayOrRecording(); refused != 0) {
    WriteReport(refused, "");
    return refused;
  }

  ModelViewer::Options viewer;
  viewer.modelIndex = options_.viewModel >= 0 ? options_.viewModel : 0;
  viewer.userModels = UserModelsFolder(options_.dataDir).value_or(std::filesystem::path());
  // Registered in game runs as well; which scene is loaded is decided below. --aim goes before
  // --view-model, so with both the shooting view opens on that model, and the game is installed
  // when neither is given.
  ModelViewer::Register(*runtime_, viewer);
  std::string scene = ModelViewer::kSceneName;
  if (!options_.aim.empty()) {
    // The development view of the shooting, on its own model.
    RangeScene::Register(*runtime_, options_.aim, options_.viewModel);
    scene = RangeScene::kSceneName;
  } else if (options_.viewModel < 0) {
    // Checked here rather than at the top, so that a build without the game can still show models.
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
    // Stays empty for the viewer scenes, so code that uses stats_ has to test it first.
    stats_ = installed.stats;
  }
  runtime_->sceneManager().LoadNow(scene);
  if (!options_.layoutFile.empty()) layoutFile_.emplace(options_.layoutFile);
#ifndef __EMSCRIPTEN__
  // A recorded or replayed run in a window keeps to real time, one frame a
  // 60th of a second, whatever the display's rate (a browser paces its own).
  paced_ = services_->window && (replay_ || recorder_.open());
#endif
  // Pacing counts from here, after the scene has loaded, so that the loading time is not taken for
  // lag.
  due_ = Clock::now();
  return kRunning;
}

// Makes at most one step; false means the run is over and Finish is due. The end conditions are
// tested before the step, so a limit already reached adds no further frame.
bool GameApp::Frame() {
  engine::Runtime& rt = *runtime_;
  engine::SdlPlatform* platform = services_->platform.get();
  const bool untilLevels = options_.levels > 0 && stats_;
  // A bot that gets stuck would never reach its levels, so without --frames such a run gets a
  // budget of frames; -1 means none.
  const int64_t budget = untilLevels && options_.frames < 0 ? AutoplayFrameBudget(options_.levels) : -1;
  if (rt.quitRequested() || (options_.frames >= 0 && rt.time().frameCount >= options_.frames)) return false;
  // Tested before the budget, so a run that completes its last level on the last allowed frame
  // still counts as a success.
  if (untilLevels && static_cast<int>(stats_->levels.size()) >= options_.levels) return false;
  if (budget >= 0 && rt.time().frameCount >= budget) {
    std::fprintf(stderr, "kestrabo: autoplay played %zu of %d levels in %lld frames and stopped\n",
                 stats_->levels.size(), options_.levels, static_cast<long long>(budget));
    // Finish starts from this code, so the run fails but its report is still written.
    exitCode_ = 1;
    return false;
  }
  // A desktop game in the background sleeps until it is brought back; a
  // browser stops calling frames by itself, so there it only looks.
  if (platform && platform->paused() && platform->pauseInBackground) {
    // No step is made here, so the frame count stands still and the time away does not enter the
    // frame times. Runs with fixed frames have pauseInBackground off and do not come here.
    platform->Pump(rt, kBackgroundWaitMs);
    rt.input().ApplyPauses(rt);
    return true;
  }
  if (paced_) {
    // The due time moves on from the last due time, not from now, so a late frame is made up by
    // shorter waits after it. A run 100 ms behind skips its sleeps until it has caught up; one 300
    // ms behind starts afresh from now.
    due_ += std::chrono::microseconds(16667);
    const Clock::time_point now = Clock::now();
    if (due_ > now)
      std::this_thread::sleep_until(due_);
    else if (now - due_ > std::chrono::milliseconds(250))
      due_ = now;  // after a stall, no rush to catch up
  }
  // The step about to be made is the next frame, so the clock is set for that one before the game
  // reads it.
  SetFrameClock(rt.time().frameCount + 1);
  // Measured after the pacing sleep, so the times hold the work of the frame and not the wait for
  // its turn.
  const Clock::time_point t0 = Clock::now();
  const double cpu0 = ThreadCpuClock::NowMs();
  rt.Step();
  if (rt.hasInput()) rt.input().ApplyPauses(rt);
  const double ms = Seconds(Clock::now() - t0) * 1000.0;
  const double cpuMs = ThreadCpuClock::NowMs() - cpu0;
  frameMs_.Add(ms);
  frameCpuMs_.Add(cpuMs);
  if (InPlay()) {
    playFrameMs_.Add(ms);
    playFrameCpuMs_.Add(cpuMs);
  }
  // Adds at most one reading a frame, when more levels have ended than there are readings, so
  // entry i belongs to level i.
  if (stats_ && stats_->levels.size() > rssMbByLevel_.size()) rssMbByLevel_.push_back(ResidentMemory::CurrentMb());
  if (layoutFile_ && stats_) {
    layoutFile_->Update(stats_->describeLayout, Clock::now());
    // Dropping the file after an error prints the message once and lets the run go on with its
    // exit code unchanged.
    if (!layoutFile_->error().empty()) {
      std::fprintf(stderr, "kestrabo: layout: %s\n", layoutFile_->error().c_str());
      layoutFile_.reset();
    }
  }
  return true;
}

// Tells whether loading is over, to keep loading frames out of the play times. Once true it stays
// true, so a later loading screen does not turn it back.
bool GameApp::InPlay() {
  if (inPlay_) return true;
  engine::Runtime& rt = *runtime_;
  const std::string& scene = rt.sceneManager().activeSceneName();
  if (scene == kLoadingSceneName) return false;
  if (scene != coverScene_) {
    // Once a scene: the search walks every object, the voxel pool included.
    coverScene_ = scene;
    cover_ = rt.scene().Find("LoadingCover");
  }
  // A scene without a cover, such as one with no object of that name, counts as in play at once.
  inPlay_ = !cover_ || !cover_->activeSelf();
  return inPlay_;
}

// The order matters: the quit message goes out first, so that what the game does on quitting is
// done before the report reads the statistics and the store. A failed recording or screenshot
// changes the code to 1, but the steps after it still run.
int GameApp::Finish() {
  engine::Runtime& rt = *runtime_;
  std::string error;
  int code = exitCode_;
  rt.SendApplicationQuit();
  if (recorder_.open()) {
    // Detached before the recorder closes, so that no input is passed to it after the end of the
    // file. The frame count given to Finish is what a replay takes as its length.
    rt.input().onApplied = nullptr;
    if (!recorder_.Finish(rt.time().frameCount, error)) {
      std::fprintf(stderr, "kestrabo: record: %s\n", error.c_str());
      code = 1;
    }
  }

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

// Also called from refused starts, when the runtime, the services or the renderer may not exist
// yet, hence the tests for each. The exit code is settled by the caller: a report that cannot be
// written is announced but does not change it.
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
  report.frameCpuMs = RunReport::FrameTimes::Of(frameCpuMs_);
  report.playFrameMs = RunReport::FrameTimes::Of(playFrameMs_);
  report.playFrameCpuMs = RunReport::FrameTimes::Of(playFrameCpuMs_);
  report.wallSeconds = wallSeconds_;
  report.peakRssMb = ResidentMemory::PeakMb();
  report.rssMbByLevel = rssMbByLevel_;
  if (stats_) {
    report.findings = stats_->findings;
    report.hasGame = true;
    RunReport::Game& g = report.game;
    for (const RunStats::Level& l : stats_->levels) {
      // These lists run side by side: entry i of each one describes the same level.
      g.kinds.push_back(LevelTypeName(l.levelType));
      g.models.push_back(l.model);
      g.gameLevels.push_back(l.GameLevel);
      g.results.push_back(l.finished ? "finished" : "failed");
      (l.finished ? g.finished : g.failed)++;
    }
    // Adds rather than assigns, so kinds that share a name are summed.
    for (const auto& [kind, count] : stats_->shots) g.shots[std::string(ToString(kind))] += count;
    for (const auto& [kind, count] : stats_->releases) g.releases[std::string(ToString(kind))] += count;
    g.stateHash = stats_->state.Hex();
    g.voxelsKnocked = stats_->TotalKnocked();
    // Counted from the start of the process, so it includes start-up and loading, unlike
    // wallSeconds.
    if (stats_->firstShotReady) g.firstShotSeconds = Seconds(*stats_->firstShotReady - kProcessStart);
    g.purchases = stats_->purchases;
    // Every name is written, a count of 0 included, so readers need not guess.
    for (const char* name : {"money", "idle_money", "add_shots", "add_time", "quit", "tutorial"})
      g.panels[name] = stats_->panels.count(name) ? stats_->panels.at(name) : 0;
    for (const char* name : {"interstitial", "rewarded_started", "rewarded_finished"})
      g.ads[name] = stats_->ads.count(name) ? stats_->ads.at(name) : 0;
    g.startingMoney = stats_->startingMoney;
    SourceNames(stats_->coinsBySource, g.coinsBySource);
    g.coinsSpent = stats_->coinsSpent;
    const BirdCounts& b = stats_->birds;
    // Filled by position, so the order must follow the fields of the report's type. The empty
    // braces stand for the rewards, which the next loop adds.
    g.birds = {b.spawned, b.hit, b.escaped, b.popped, b.flying, {}, stats_->birdHitsPerLevel};
    for (const auto& [kind, count] : b.rewards) g.birds.rewards[std::string(BonusTypeName(kind))] = count;
    for (const RunStats::Level& l : stats_->levels) {
      RunReport::Game::LevelRecord r;
      r.kind = LevelTypeName(l.levelType);
      // Left unset when the level has no gun recorded.
      if (l.gun) r.gun = std::string(ToString(*l.gun));
      r.result = l.finished ? "finished" : "failed";
      r.gameLevel = l.GameLevel;
      r.model = l.model;
      r.shots = l.shots;
      r.releases = l.releases;
      r.seconds = l.seconds;
      r.endSeconds = l.endSeconds;
      SourceNames(l.coinsBySource, r.coinsBySource);
      r.coinsSpent = l.coinsSpent;
      r.skinsOwned = l.skinsOwned;
      r.gunsOwned = l.gunsOwned;
      for (const RunStats::Purchase& p : l.purchases) r.purchases.push_back({p.kind, p.coins, p.atSeconds});
      g.levelRecords.push_back(std::move(r));
    }
    // The record as the game holds it at the end; what the store's file
    // holds is read back from it, and differs only when saving failed.
    if (stats_->gameLevel && stats_->money) {
      g.gameLevel = *stats_->gameLevel;
      g.money = *stats_->money;
    }
    if (services_ && services_->prefs) {
      // Falls back to the record in the store when the game has not supplied its level. A text
      // that does not read leaves the fields as they are.
      if (!stats_->gameLevel)
        if (auto text = services_->prefs->FindString("SaveableData"))
          if (auto record = SaveLoadManager::LoadBinaryFromString(*text)) {
            g.gameLevel = record->GameLevel;
            g.money = record->Money;
          }
      // Lets a reader compare both records: a game level of 12 beside a saved level of 11 shows
      // that the last progress did not reach the file.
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
