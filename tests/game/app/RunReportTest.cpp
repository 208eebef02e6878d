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

}  // namespace
}  // namespace kestrabo
