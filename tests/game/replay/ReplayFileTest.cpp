#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/replay/ReplayFile.h"

namespace kestrabo::test {
namespace {

ReplayFile Sample() {
  ReplayFile f;
  f.version = "1.0.0";
  f.sceneDigest = 0x0123456789abcdefull;
  f.userModelsDigest = 0xfedcba9876543210ull;
  f.seed = 4294967295u;
  f.ads = "instant";
  f.startLevel = 12;
  f.startScreen = 0;
  f.dev = true;
  f.startMoney = 250000;
  f.givesUp = true;
  f.screenWidth = 1080;
  f.screenHeight = 1920;
  f.screenDpi = 160.5f;
  f.utcStartMicroseconds = -62135596800000000;  // the first day of year 1
  using Pref = ReplayFile::Pref;
  f.prefs = {{Pref::Kind::Int, "music", -7, 0.0f, ""},
             {Pref::Kind::Float, "a key with spaces", 0, 0.1f, ""},
             {Pref::Kind::String, "SaveableData", 0, 0.0f, "AAAA/+=="},
             {Pref::Kind::String, "odd%", 0, 0.0f, "line\nbreak 100% \xff"},
             {Pref::Kind::String, "empty", 0, 0.0f, ""}};
  using Kind = engine::InputEvent::Kind;
  engine::InputEvent e;
  e.frame = 1;
  e.kind = Kind::Screen;
  e.screenSize = {1080, 1920};
  e.dpi = 160.5f;
  f.events.push_back(e);
  e = {};
  e.frame = 3;
  e.kind = Kind::Pointer;
  e.pointerId = 7;
  e.action = engine::PointerAction::Down;
  e.position = {0.1f, -3.0e-7f};
  f.events.push_back(e);
  e.action = engine::PointerAction::Cancel;
  f.events.push_back(e);
  e = {};
  e.frame = 3;
  e.kind = Kind::Key;
  e.key = engine::KeyCode::Escape;
  e.down = true;
  f.events.push_back(e);
  e = {};
  e.frame = 9;
  e.kind = Kind::ReleaseAll;
  f.events.push_back(e);
  e.kind = Kind::Pause;
  e.down = true;
  f.events.push_back(e);
  f.endFrame = 40;
  return f;
}

// Everything written reads back as it was: odd keys and strings, floats to
// the bit, every kind of event, and a file without its end line (a run that
// died) keeps its events.
TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
  const ReplayFile f = Sample();
  const ReplayParseResult read = ReplayFile::Parse(f.ToText());
  ASSERT_TRUE(read.file) << read.error;
  EXPECT_EQ(*read.file, f);

  ReplayFile cut = f;
  cut.endFrame.reset();
  const ReplayParseResult died = ReplayFile::Parse(cut.ToText());
  ASSERT_TRUE(died.file) << died.error;
  EXPECT_FALSE(died.file->endFrame);
  EXPECT_EQ(died.file->events, f.events);

  // Recordings made before the starting purse and the give-up were kept
  // read as runs with neither.
  std::string older = f.ToText();
  for (const char* line : {"start_money 250000\n", "gives_up 1\n"}) {
    const size_t at = older.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    older.erase(at, std::string(line).size());
  }
  const ReplayParseResult old = ReplayFile::Parse(older);
  ASSERT_TRUE(old.file) << old.error;
  EXPECT_EQ(old.file->startMoney, -1);
  EXPECT_FALSE(old.file->givesUp);
  EXPECT_EQ(old.file->events, f.events);
}

// A file that does not read is refused with the reason and its line.
TEST(ReplayFile, AFileThatDoesNotReadSaysWhereAndWhy) {
  const std::string good = Sample().ToText();
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  struct Case {
    std::string text, error;
  } cases[] = {
      {"", "ends inside its header"},
      {"hello\n", "line 1: not a Kestrabo replay"},
      {"kestrabo-replay 2\n", "line 1: replay format 2"},
      {with("seed 4294967295\n", ""), "no seed line"},
      {with("seed 4294967295", "seed 4294967296"), "line 5: a bad seed line"},
      {with("ads instant", "ads sometimes"), "a bad ads line"},
      {with("version 1.0.0\n", "version 1.0.0\nversion 1.0.0\n"), "the version line twice"},
      {with("screen 1080 1920", "screen 0 1920"), "a bad screen line"},
      {with("pref int music -7", "pref int music x"), "a bad int pref"},
      {with("pref int music -7", "pref int SaveableData -7"), "twice"},
      {with("3 key 1 1", "3 key 9999 1"), "a bad key event"},
      {with("9 release", "2 release"), "out of frame order"},
      {with("9 release", "9 fly"), "a bad fly event"},
      {with("end 40", "end 5"), "a bad end line"},
      {good + "1 release\n", "after the end line"},
      {with("events\n", "events\n\n"), "an empty line"},
      {with("scene_digest 0123456789abcdef", "scene_digest 0123"), "a bad scene_digest line"},
      {with("%25", "%2"), "a bad pref line"},
  };
  for (const Case& c : cases) {
    const ReplayParseResult read = ReplayFile::Parse(c.text);
    EXPECT_FALSE(read.file) << c.error;
    EXPECT_NE(read.error.find(c.error), std::string::npos) << "wanted \"" << c.error << "\", got " << read.error;
  }
  // Positions that are not numbers cannot steer a finger.
  const std::string nan = with("3 pointer 7 down 3dcccccd", "3 pointer 7 down 7fc00000");
  EXPECT_FALSE(ReplayFile::Parse(nan).file);
}

// The disk filled while recording: a last line without its newline that
// does not read is left out, the replay plays to the last whole event and
// says so; one that reads is taken as it is.
TEST(ReplayFile, ALastLineCutShortIsLeftOut) {
  const ReplayFile f = Sample();
  ReplayFile open = f;
  open.endFrame.reset();
  const std::string events = open.ToText();  // ends with "9 pause 1\n"
  std::vector<engine::InputEvent> allButLast(f.events.begin(), f.events.end() - 1);
  struct Case {
    std::string text;
    bool cut;
    std::vector<engine::InputEvent> events;
    std::optional<int64_t> end;
  } const cases[] = {
      {events.substr(0, events.size() - 2), true, allButLast, std::nullopt},  // "9 pause"
      {events.substr(0, events.size() - 5), true, allButLast, std::nullopt},  // "9 pa"
      {events + "1", true, f.events, std::nullopt},                           // a frame number alone
      {events + "end", true, f.events, std::nullopt},
      {events + "end 4", true, f.events, std::nullopt},  // before the last event: cut from "end 4x"
      {events + "end 40", false, f.events, 40},          // whole, only its newline missing
      {events.substr(0, events.size() - 1), false, f.events, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(c.text.rfind('\n') + 1));
    const ReplayParseResult read = ReplayFile::Parse(c.text);
    ASSERT_TRUE(read.file) << read.error;
    EXPECT_EQ(read.lastLineCut, c.cut);
    EXPECT_EQ(read.file->events, c.events);
    EXPECT_EQ(read.file->endFrame, c.end);
  }
  // A cut header or a bad line before the last one is still refused.
  EXPECT_FALSE(ReplayFile::Parse(events.substr(0, 60)).file);
  std::string early = events;
  early.replace(early.find("9 release"), 9, "9 fly");
  EXPECT_FALSE(ReplayFile::Parse(early.substr(0, early.size() - 2)).file);
  EXPECT_FALSE(ReplayFile::Parse(f.ToText() + "1 rel").file) << "nothing comes after the end line";
}

// A run goes on at most ten minutes past its last event: an end beyond
// that would keep a replay running for hours.
TEST(ReplayFile, AnEndFarPastTheLastEventIsRefused) {
  ReplayFile f = Sample();  // its last event is at frame 9
  for (const int64_t end :
       {int64_t{9}, 9 + ReplayFile::kMaxIdleFrames, 9 + ReplayFile::kMaxIdleFrames + 1, int64_t{2147483647}}) {
    SCOPED_TRACE(end);
    f.endFrame = end;
    const ReplayParseResult read = ReplayFile::Parse(f.ToText());
    const bool allowed = end - 9 <= ReplayFile::kMaxIdleFrames;
    EXPECT_EQ(static_cast<bool>(read.file), allowed) << read.error;
    if (!allowed) {
      EXPECT_NE(read.error.find(fmt::format("the run ends {} frames after its last event (at most 36000)", end - 9)),
                std::string::npos)
          << read.error;
    }
  }
}

// Only a regular file is read, and one too large for any recording is
// refused by its size, before it is read.
TEST(ReplayFile, LoadsRegularFilesOfARecordingsSizeOnly) {
  const std::filesystem::path dir =
      std::filesystem::path(testing::TempDir()) / ("replay-load-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder");
  {
    std::ofstream(dir / "good.replay") << Sample().ToText();
    std::ofstream huge(dir / "huge.replay");
    huge.seekp(static_cast<std::streamoff>(ReplayFile::kMaxBytes));
    huge.put('\n');
  }
  ASSERT_EQ(::mkfifo((dir / "pipe.replay").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string error;
  } const cases[] = {
      {"good.replay", ""},
      {"huge.replay", "larger than any recording"},
      {"pipe.replay", "a named pipe, not a regular file"},
      {"folder", "a folder, not a file"},
      {"missing.replay", "there is no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayParseResult read = ReplayFile::Load((dir / c.name).string());
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(static_cast<bool>(read.file), c.error.empty());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrabo::test
