#include <gtest/gtest.h>

#include <string>

#include "game/app/RunReport.h"

namespace kestrabo {
namespace {

// When the first shot could be taken is said for a run of the game scene,
// and said to be unknown when no shot ever could be.
TEST(RunReport, GivesTheSecondsToTheFirstPossibleShot) {
  RunReport report;
  report.hasGame = true;
  report.game.firstShotSeconds = 1.8f;
  EXPECT_NE(report.ToJson().find("\"first_shot_s\": 1.800,"), std::string::npos) << report.ToJson();
  report.game.firstShotSeconds = -1.0;
  EXPECT_NE(report.ToJson().find("\"first_shot_s\": null,"), std::string::npos) << report.ToJson();
  report.hasGame = false;
  EXPECT_EQ(report.ToJson().find("first_shot_s"), std::string::npos) << "not a run of the game scene";
}

}  // namespace
}  // namespace kestrabo
