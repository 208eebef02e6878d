// kestrabo: the game's command line.
#include <cstdio>

#include "game/app/CommandLine.h"
#include "game/app/GameApp.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/platform/web/BrowserLoop.h"
#include "engine/platform/web/BrowserPage.h"
#include "game/autoplay/RunStats.h"
#endif

#ifdef __EMSCRIPTEN__
namespace {

// The page's console follows the run: a line when the first shot can be
// taken, then one whenever shots, knocked voxels, closed levels or coins
// change.
class ConsoleProgress {
 public:
  void Update(const kestrabo::RunStats* stats) {
    if (!stats || !stats->firstShotReady) return;
    int shots = 0;
    for (const auto& entry : stats->shots) shots += entry.second;
    const long long knocked = stats->TotalKnocked();
    const size_t levels = stats->levels.size();
    long long coins = stats->startingMoney - stats->coinsSpent;
    for (const auto& entry : stats->coinsBySource) coins += entry.second;
    if (ready_ && shots == shots_ && knocked == knocked_ && levels == levels_ && coins == coins_) return;
    if (!ready_) {
      std::printf("kestrabo: ready to shoot, starting coins %lld\n", static_cast<long long>(stats->startingMoney));
      // What the first level does without (the music) is fetched now.
      EM_ASM({
        if (Module.kestraboLevelStands) Module.kestraboLevelStands();
      });
    }
    ready_ = true;
    shots_ = shots;
    knocked_ = knocked;
    levels_ = levels;
    coins_ = coins;
    std::printf("kestrabo: shots %d, voxels knocked %lld, levels closed %zu, coins %lld\n", shots, knocked, levels,
                coins);
  }

 private:
  bool ready_ = false;
  int shots_ = 0;
  long long knocked_ = 0;
  size_t levels_ = 0;
  long long coins_ = 0;
};

// The run the page plays; the browser's frames outlive main.
const kestrabo::GameApp* webApp = nullptr;

}  // namespace

// The page asks where the game's controls stand (JSON, see ScreenLayout).
extern "C" EMSCRIPTEN_KEEPALIVE const char* kestrabo_layout() {
  static std::string text;
  const kestrabo::RunStats* stats = webApp ? webApp->stats() : nullptr;
  text = stats && stats->describeLayout ? stats->describeLayout() : "null";
  return text.c_str();
}

// The page has written files fetched after the start (the music): the
// sounds that were missing load now.
extern "C" EMSCRIPTEN_KEEPALIVE int kestrabo_files_arrived() {
  engine::Runtime* runtime = webApp ? webApp->runtime() : nullptr;
  return runtime && runtime->hasAudio() ? runtime->audio().LoadArrivedClips() : 0;
}
#endif

int main(int argc, char** argv) {
  kestrabo::AppOptions options;
  const kestrabo::CommandLineResult parsed = kestrabo::ParseCommandLine(argc, argv, options);
  if (parsed.action == kestrabo::CommandLineResult::Action::Exit) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    std::fputc('\n', parsed.exitCode == 0 ? stdout : stderr);
#ifdef __EMSCRIPTEN__
    engine::web::TellPageStopped(parsed.exitCode);
#endif
    return parsed.exitCode;
  }
#ifdef __EMSCRIPTEN__
  // The browser calls the frames back, so the run outlives main's stack.
  auto* app = new kestrabo::GameApp(options);
  webApp = app;
  if (const int code = app->Start(); code != kestrabo::GameApp::kRunning) {
    engine::web::TellPageStopped(code);
    return code;
  }
  engine::web::RunBrowserLoop([app, progress = ConsoleProgress()]() mutable {
    const bool more = app->Frame();
    progress.Update(app->stats());
    if (!more) {
      const int code = app->Finish();
      std::printf("kestrabo: the run ended with exit code %d\n", code);
      engine::web::TellPageStopped(code);
    }
    return more;
  });
#else
  kestrabo::GameApp app(options);
  return app.Run();
#endif
}
