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
  int viewModel = -1;  // model viewer on this model, -1 = the game
  bool autoplay = false;
  int levels = -1;
  // Development: the run starts at this game level from the scene's first-start
  // record; -1 = the stored progress.
  int startLevel = -1;
  bool vsync = true;
  bool printSave = false;         // print the stored progress record and exit
  std::string aim;                // development view of the shooting: slingshot, cross or demo
  int startScreen = 1;            // development: the screen shown at start, 0 shop, 1 gameplay, 2 settings
  std::string ads = "simulated";  // the advertising cards: simulated, instant or off
  std::string recordFile;         // write a replay of the run here
  std::string replayFile;         // play this replay instead of taking input

  // Runs with a frame limit, recorded runs and replays are deterministic:
  // every frame lasts 1/60 s.
  bool fixedFrames() const {
    return headless || frames >= 0 || !screenshot.empty() || !recordFile.empty() || !replayFile.empty();
  }
};

}  // namespace kestrabo
