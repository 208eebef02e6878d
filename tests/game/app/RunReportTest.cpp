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

// The processor-time and play-only summaries come from their histograms
// (nearest rank) and say how many frames they cover; with no frame of play
// they say so rather than leave the fields out.
TEST(RunReport, SummarisesProcessorAndPlayFrameTimes) {
  FrameTimeHistogram cpu;
  for (int i = 100; i >= 1; --i) cpu.Add(i * 0.5);
  RunReport report;
  report.frameCpuMs = RunReport::FrameTimes::Of(cpu);
  report.playFrameCpuMs = RunReport::FrameTimes::Of(cpu);
  EXPECT_EQ(report.frameCpuMs.frames, 100);
  EXPECT_DOUBLE_EQ(report.frameCpuMs.p50, 25.0);
  EXPECT_DOUBLE_EQ(report.frameCpuMs.p99, 49.5);
  EXPECT_DOUBLE_EQ(report.frameCpuMs.max, 50.0);
  const std::string json = report.ToJson();
  for (const char* part :
       {"\"frame_cpu_ms\": {\"p50\": 25.000, \"p99\": 49.500, \"max\": 50.000},",
        "\"play_frame_ms\": {\"frames\": 0, \"p50\": 0.000, \"p99\": 0.000, \"max\": 0.000},",
        "\"play_frame_cpu_ms\": {\"frames\": 100, \"p50\": 25.000, \"p99\": 49.500, \"max\": 50.000},",
        "\"frame_ms\": {", "\"peak_rss_mb\": ", "\"rss_mb_by_level\": []"})
    EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
}

}  // namespace
}  // namespace kestrabo
