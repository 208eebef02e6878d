/*
 * Builds one replay that fills in the header, the preferences and several kinds of input event,
 * then uses it for both tests. The first writes it to text and parses it back, whole, without an
 * end frame, and with two header lines removed. The second damages that same text one edit at a
 * time and checks the parser's error message. Because the edits search for exact fragments of the
 * text, a changed value in the sample must be changed in the edits too.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/replay/ReplayFile.h"

namespace kestrabo::test {
namespace {

ReplayFile Sample() {
  ReplayFile f;
  f.version = "1.0.0";
  f.sceneDigest = 0x0123456789abcdefull;
  f.userModelsDigest = 0xfedcba9876543210ull;
  // The largest 32-bit value; one more, 4294967296, is what the bad seed case writes.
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
  // Each entry fills only the value slot of its own kind and leaves the others at zero or empty,
  // so the comparison after reading also catches a value put in the wrong slot.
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
  // Clears the screen size and dpi, so the pointer event carries only its own fields.
  e = {};
  e.frame = 3;
  e.kind = Kind::Pointer;
  e.pointerId = 7;
  e.action = engine::PointerAction::Down;
  e.position = {0.1f, -3.0e-7f};
  f.events.push_back(e);
  // Not cleared first: the cancel keeps frame 3, pointer 7 and the position of the press.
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
  // Later than the last event, at frame 9; the "end 5" case breaks that order.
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
  // The fragments include the newline, so erasing one removes the whole line and leaves no empty
  // line, which the parser refuses.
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
  // Edits a fresh copy of the good text at the first match only, so the cases do not affect one
  // another.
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
  // The expected text need only occur somewhere in the error, so a case may leave out the line
  // number.
  for (const Case& c : cases) {
    const ReplayParseResult read = ReplayFile::Parse(c.text);
    EXPECT_FALSE(read.file) << c.error;
    EXPECT_NE(read.error.find(c.error), std::string::npos) << "wanted \"" << c.error << "\", got " << read.error;
  }
  // Positions that are not numbers cannot steer a finger.
  const std::string nan = with("3 pointer 7 down 3dcccccd", "3 pointer 7 down 7fc00000");
  EXPECT_FALSE(ReplayFile::Parse(nan).file);
}

}  // namespace
}  // namespace kestrabo::test
