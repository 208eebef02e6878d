/*
 * Exercises the sound manifest at two levels. The bank tests hand manifest text straight to the
 * parser and check the group names, the file lists and the problems collected. The system tests
 * write a manifest and small wave files to a temporary folder, load them through the audio system,
 * and compare clip pointers, log lines and the bank version to see what was loaded, shared or
 * reported.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

TEST(SoundBank, NestedTablesBecomeDottedGroups) {
  SoundBank bank;
  std::vector<std::string> problems;
  ASSERT_TRUE(bank.Parse(R"(
format = 1
[fx]
TapToAim = ["fx/a.wav", "fx/b.wav"]
NoAmmo = []
[animal.Cow]
RepeatingIdle = ["animal/cow.wav"]
)",
                         "test", &problems));
  EXPECT_TRUE(problems.empty());
  // Groups come back sorted by name, not in manifest order: fx is written first, yet animal.Cow
  // leads. The top-level format key makes neither a group nor a problem.
  EXPECT_EQ(bank.Groups(), (std::vector<std::string>{"animal.Cow.RepeatingIdle", "fx.NoAmmo", "fx.TapToAim"}));
  EXPECT_EQ(bank.Files("fx.TapToAim"), (std::vector<std::string>{"fx/a.wav", "fx/b.wav"}));
  // A declared but empty group and an unknown one both give no clips; Has tells that the first
  // exists.
  EXPECT_TRUE(bank.Has("fx.NoAmmo"));
  EXPECT_TRUE(bank.Clips("fx.NoAmmo").empty());
  EXPECT_TRUE(bank.Clips("no.such.group").empty());
}

TEST(SoundBank, PathsMayNotLeaveTheSoundFolder) {
  struct Case {
    const char* path;
    bool safe;
  } const cases[] = {
      {"fx/a.wav", true},        {"a.wav", true},        {"fx/./a.wav", true}, {"../a.wav", false},
      {"fx/../../a.wav", false}, {"/etc/passwd", false}, {"", false},          {"fx/", false},
      {"fx\\..\\a.wav", false},  {"..", false},
  };
  // Dots are judged by where they lead: "fx/./a.wav" stays inside, while "fx/../../a.wav" goes one
  // level down and two up. A path ending in a slash names no file, and backslashes are refused
  // even where the platform treats them as ordinary characters.
  for (const auto& c : cases) EXPECT_EQ(SoundBank::IsSafeRelativePath(c.path), c.safe) << c.path;

  SoundBank bank;
  std::vector<std::string> problems;
  // Bad entries don't fail the parse. The escaping path and the number 3 are dropped with one
  // problem each, which makes the two expected below.
  ASSERT_TRUE(bank.Parse("[fx]\nTapToAim = [\"fx/ok.wav\", \"../../secret.wav\", 3]\n", "test", &problems));
  EXPECT_EQ(bank.Files("fx.TapToAim"), (std::vector<std::string>{"fx/ok.wav"}));
  EXPECT_EQ(problems.size(), 2u);
}

TEST(SoundBank, BrokenManifestNamesItsLine) {
  SoundBank bank;
  std::vector<std::string> problems;
  EXPECT_FALSE(bank.Parse("[fx]\nTapToAim = [\"a.wav\"\n", "sounds.toml", &problems));
  ASSERT_EQ(problems.size(), 1u);
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(problems[0].rfind("sounds.toml:", 0), 0u) << problems[0];
}

TEST(AudioSystem, LoadsTheBankAndReportsMissingClipsOnce) {
  // The process id keeps test processes running at the same time out of each other's folders.
  auto dir = std::filesystem::temp_directory_path() / ("kestrabo-bank-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "fx");
  ASSERT_TRUE(AudioFile::SaveWav(*test::Tone(0.1), dir / "fx" / "tap.wav", nullptr));
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // LoadBank reads it.
  std::ofstream(dir / "fx" / "broken.wav") << "RIFF....WAVEjunk";
  std::ofstream(dir / "sounds.toml") << "[fx]\nTapToAim = [\"fx/tap.wav\", \"fx/missing.wav\", \"fx/broken.wav\"]\n"
                                        "Again = [\"fx/tap.wav\", \"../outside.wav\"]\n";

  AudioSystem audio;
  audio.SetSoundFolder(dir);
  test::AudioLogCapture log;
  EXPECT_TRUE(audio.LoadBank());
  ASSERT_EQ(log.lines.size(), 1u);
  // The three are missing.wav, broken.wav and ../outside.wav, gathered from both groups into one
  // line.
  EXPECT_NE(log.lines[0].find("3 of the sounds"), std::string::npos) << log.lines[0];
  ASSERT_EQ(audio.bank().Clips("fx.TapToAim").size(), 1u);
  // Clips are shared, not loaded twice.
  EXPECT_EQ(audio.bank().Clips("fx.TapToAim")[0], audio.bank().Clips("fx.Again")[0]);
  EXPECT_EQ(audio.bank().Clips("fx.TapToAim")[0]->name, "fx/tap");
  // Pointer equality: loading by path hands back the clip the bank already holds.
  EXPECT_EQ(audio.LoadClip("fx/tap.wav"), audio.bank().Clips("fx.Again")[0]);
  EXPECT_EQ(audio.LoadClip("fx/missing.wav"), nullptr);
  // Asking again for a clip already reported missing adds no line.
  EXPECT_EQ(log.lines.size(), 1u);

  AudioSystem none;
  none.SetSoundFolder(dir / "nowhere");
  EXPECT_FALSE(none.LoadBank());
  EXPECT_EQ(log.lines.size(), 2u);
  std::filesystem::remove_all(dir);
}

TEST(AudioSystem, ClipsMissingAtTheStartLoadOnceTheirFilesCome) {
  auto dir = std::filesystem::temp_directory_path() / ("kestrabo-late-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "fx");
  std::filesystem::create_directories(dir / "music");
  ASSERT_TRUE(AudioFile::SaveWav(*test::Tone(0.1), dir / "fx" / "tap.wav", nullptr));
  std::ofstream(dir / "sounds.toml") << "[fx]\nTapToAim = [\"fx/tap.wav\"]\n"
                                        "[music]\nLevelMusic = [\"music/a.wav\", \"music/b.wav\"]\n";
  AudioSystem audio;
  audio.SetSoundFolder(dir);
  test::AudioLogCapture log;
  ASSERT_TRUE(audio.LoadBank());
  EXPECT_TRUE(audio.bank().Clips("music.LevelMusic").empty());
  // Keeps the pointer, so the check after both arrivals can tell a kept clip from an equal one
  // read again.
  const auto tap = audio.bank().Clips("fx.TapToAim").at(0);

  // Nothing has come yet: nothing changes.
  EXPECT_EQ(audio.LoadArrivedClips(), 0);
  EXPECT_TRUE(audio.bank().Clips("music.LevelMusic").empty());

  // One track comes, then the other.
  const int version = audio.bankVersion();
  // The second listed track arrives first, so a gap earlier in the list must not hold it back.
  ASSERT_TRUE(AudioFile::SaveWav(*test::Tone(0.2), dir / "music" / "b.wav", nullptr));
  EXPECT_EQ(audio.LoadArrivedClips(), 1);
  EXPECT_GT(audio.bankVersion(), version);
  ASSERT_EQ(audio.bank().Clips("music.LevelMusic").size(), 1u);
  EXPECT_EQ(audio.bank().Clips("music.LevelMusic")[0]->name, "music/b");
  ASSERT_TRUE(AudioFile::SaveWav(*test::Tone(0.2), dir / "music" / "a.wav", nullptr));
  EXPECT_EQ(audio.LoadArrivedClips(), 1);
  EXPECT_EQ(audio.bank().Clips("music.LevelMusic").size(), 2u);
  EXPECT_EQ(audio.bank().Clips("fx.TapToAim").at(0), tap) << "the clips loaded at the start are kept, not read again";
  // The count covers this call's arrivals alone: 1, though the group now holds 2.
  EXPECT_NE(log.lines.back().find("1 sounds have come"), std::string::npos) << log.lines.back();

  // All there: another call has nothing to do and says nothing.
  const int complete = audio.bankVersion();
  const size_t lines = log.lines.size();
  EXPECT_EQ(audio.LoadArrivedClips(), 0);
  EXPECT_EQ(audio.bankVersion(), complete);
  EXPECT_EQ(log.lines.size(), lines);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
