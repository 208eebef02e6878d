#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// A model's name is its file's name, in whatever bytes the file system
// holds: the report keeps good UTF-8 as it is and replaces every byte that
// is not part of a well-formed sequence, so it stays valid UTF-8.
TEST(RunReport, NamesAreValidUtf8WhateverBytesTheyHold) {
  const std::string kReplacement = "\xef\xbf\xbd";
  const struct {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "toadstool", "toadstool"},
      {"good UTF-8 of every length", "\xc3\xa9l\xc3\xa9phant \xe2\x82\xac \xf0\x9f\x90\x98",
       "\xc3\xa9l\xc3\xa9phant \xe2\x82\xac \xf0\x9f\x90\x98"},
      {"Latin-1", "\xe9l\xe9phant", kReplacement + "l" + kReplacement + "phant"},
      {"a stray continuation byte",
       "a\x80"
       "b",
       "a" + kReplacement + "b"},
      {"cut short at the end", "cat\xe2\x82", "cat" + kReplacement + kReplacement},
      {"overlong", "\xc0\xaf", kReplacement + kReplacement},
      {"a surrogate", "\xed\xa0\x80", kReplacement + kReplacement + kReplacement},
      {"past U+10FFFF", "\xf4\x90\x80\x80", kReplacement + kReplacement + kReplacement + kReplacement},
      {"quotes, controls and a bad byte", std::string("\"\x01\xff\\", 4), "\\\"\\u0001" + kReplacement + "\\\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunReport::Escape(c.in), c.out);
  }
  RunReport report;
  report.hasGame = true;
  report.game.models = {"\xff\xfe"};
  EXPECT_NE(report.ToJson().find("\"models\": [\"" + kReplacement + kReplacement + "\"]"), std::string::npos);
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

// The report replaces its file in one step and never writes through a link
// planted at a temporary name beside it.
TEST(RunReport, WritesItsFileWholeAndNeverThroughAPlantedLink) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("kestrabo-report-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "victim") << "keep me"; }
  std::filesystem::create_symlink(dir / "victim", dir / "report.json.tmp");
  RunReport report;
  std::string error;
  ASSERT_TRUE(report.Write((dir / "report.json").string(), error)) << error;
  std::ifstream victim(dir / "victim");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep me");
  std::ifstream written(dir / "report.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), report.ToJson());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrabo
