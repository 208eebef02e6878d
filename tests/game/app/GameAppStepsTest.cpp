// The frame loop in steps, as a browser drives it: Start, one Frame per
// display frame, Finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Runtime.h"
#include "game/app/GameApp.h"

namespace kestrabo {
namespace {

TEST(GameAppSteps, FramesRunUntilTheLimitThenFinishReports) {
  const std::filesystem::path report = std::filesystem::path(testing::TempDir()) / "kestrabo_steps_report.json";
  std::filesystem::remove(report);
  AppOptions options;
  options.headless = true;
  options.frames = 5;
  options.reportFile = report.string();
  GameApp app(options);
  ASSERT_EQ(app.Start(), GameApp::kRunning);
  int frames = 0;
  while (app.Frame() && frames < 100) ++frames;
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(app.runtime()->time().frameCount, 5);
  ASSERT_NE(app.stats(), nullptr);  // the game scene's run keeps its statistics
  EXPECT_EQ(app.Finish(), 0);
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"frames\": 5"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("\"exit_code\": 0"), std::string::npos) << text.str();
}

TEST(GameAppSteps, StartGivesTheExitCodeOfARunThatCannotBegin) {
  AppOptions options;
  options.headless = true;
  options.frames = 5;
  GameApp app(options, GameApp::GameInstaller{});  // no game scene in this build
  EXPECT_EQ(app.Start(), 2);
}

}  // namespace
}  // namespace kestrabo
