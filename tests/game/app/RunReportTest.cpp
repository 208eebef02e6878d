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

// The stuck levels and the broken rules are always listed, empty when
// nothing was found, and each entry says where to look.
TEST(RunReport, ListsTheStuckLevelsAndTheBrokenRulesAlways) {
  RunReport report;
  const std::string empty = report.ToJson();
  EXPECT_NE(empty.find("\"stuck_levels\": [],"), std::string::npos) << empty;
  EXPECT_NE(empty.find("\"invariant_violations\": [],"), std::string::npos) << empty;
  EXPECT_NE(empty.find("\"invariants_checked\": false,"), std::string::npos) << empty;
  report.findings.checking = true;
  report.findings.stuckLevels.push_back({3, 11, "lion", 402, 90210, "shots"});
  report.findings.invariantViolations.push_back({1234, 2, "blast", "a blast at \"here\""});
  const std::string json = report.ToJson();
  EXPECT_NE(json.find("{\"level\": 3, \"game_level\": 11, \"model\": \"lion\", \"voxels_left\": 402, "
                      "\"frame\": 90210, \"reason\": \"shots\"}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"frame\": 1234, \"level\": 2, \"invariant\": \"blast\", \"detail\": "
                      "\"a blast at \\\"here\\\"\"}"),
            std::string::npos)
      << json;
}

}  // namespace
}  // namespace kestrabo
