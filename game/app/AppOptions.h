#pragma once
#include <cstdint>
#include <string>

#include "game/common/DataFolderName.h"

namespace kestrabo {

// What the command line asked for.
struct AppOptions {
  bool headless = false;
  int windowWidth = 540;
  int windowHeight = 960;
  bool fullScreen = false;
  std::string screenshot;  // PNG written after the last frame
  int64_t frames = -1;     // frames to run, -1 = until the window closes
  bool mute = false;
  bool dev = false;
  uint32_t seed = 0;
  std::string dataDir;
  std::string configFile;
  std::string reportFile;
  std::string layoutFile;  // the screen layout kept here for a driver of the window
  int viewModel = -1;      // model viewer on this model, -1 = the game
  bool autoplay = false;
  std::string bot = "exact";  // with --autoplay: exact (sure-handed) or person (a person's errors)
  int levels = -1;
  // Checks the game's own rules as it runs and lists what breaks them in the report.
  bool checkInvariants = false;
  // Development: the run starts at this game level from the scene's first-start
  // record; -1 = the stored progress.
  int startLevel = -1;
  // Development: the run starts from the scene's first-start record with
  // this many coins; -1 = the stored progress.
  int64_t startMoney = -1;
  bool vsync = true;
  bool printSave = false;         // print the stored progress record and exit
  std::string aim;                // development view of the shooting: slingshot, cross or demo
  int startScreen = 1;            // development: the screen shown at start, 0 shop, 1 gameplay, 2 settings
  std::string ads = "simulated";  // the advertising cards: simulated, instant or off
  std::string recordFile;         // write a replay of the run here
  std::string replayFile;         // play this replay instead of taking input
  bool givesUp = false;           // from a replay's header: the run gave up the levels it found stuck

  // A bot's run gives up a level it finds stuck, so that the run goes on;
  // its replay does the same at the same frames.
  bool givesUpStuckLevels() const { return autoplay || givesUp; }

  // Runs with a frame limit, recorded runs and replays are deterministic:
  // every frame lasts 1/60 s.
  bool fixedFrames() const {
    return headless || frames >= 0 || !screenshot.empty() || !recordFile.empty() || !replayFile.empty();
  }
};

}  // namespace kestrabo
