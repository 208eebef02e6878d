/*
 * Steps a runtime frame by frame and checks which of two players sounds, with which clip and how
 * loud. A fresh request brings its track in on player A, while a non-fresh one goes to the player
 * that is not playing and fades the other out. Most tests share a fixture with a bank of silent
 * clips. The tests of picks, late tracks and duplicates build their own runtime, since they need
 * another seed, files on disk or a second build. Durations are counted in frames, about 60 to the
 * second.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioSceneBuilder.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "tests/game/audio/TestBank.h"

namespace kestrabo {
namespace {

// Members are initialised in the order they stand: the runtime and bank must come before the
// managers built from them, and the music manager before A and B, which refer to its two players.
struct MusicFixture : ::testing::Test {
  engine::Runtime rt;
  engine::SoundBank bank = test::Bank(test::kMusicManifest);
  SoundManager& sound = BuildSoundManager(rt.scene(), bank);
  MusicManager& music = BuildMusicManager(rt.scene(), bank);
  engine::AudioSource& A = *music.MusicSourceA;
  engine::AudioSource& B = *music.MusicSourceB;

  MusicFixture() { rt.Step(); }

  // Clips are matched by pointer, not by name, and a null clip is in no list, so a player without
  // a clip fails the check.
  static bool In(const MusicManager::ClipList& list, const std::shared_ptr<engine::AudioClip>& clip) {
    return clip && std::find(list.begin(), list.end(), clip) != list.end();
  }
  // Frames until `done` holds, at most `limit`.
  template <class F>
  int FramesUntil(F done, int limit = 600) {
    // The condition is tested before each step, so one that already holds gives 0. One that never
    // holds gives the limit, 600 by default, which is far outside the 60 ± 1 the callers expect.
    int frames = 0;
    while (!done() && frames < limit) {
      rt.Step();
      ++frames;
    }
    return frames;
  }
};

TEST_F(MusicFixture, FreshLevelTrackWaitsOneSecondThenFadesInOverFadeTime) {
  music.PlayRandomLevelMusic(true);
  EXPECT_FALSE(A.isPlaying());
  EXPECT_NEAR(FramesUntil([&] { return A.isPlaying(); }), 60, 1);
  EXPECT_TRUE(In(music.LevelMusic, A.playingClip()));
  // On its first playing frame the track must still be under a tenth of its top volume of 0.1,
  // which shows that the fade starts with the sound and not during the delay.
  EXPECT_LT(A.volume, 0.01f);
  EXPECT_NEAR(FramesUntil([&] { return A.volume >= music.MaxMusicVolume; }), 60, 1);
  EXPECT_FLOAT_EQ(A.volume, 0.1f);
  EXPECT_FALSE(B.isPlaying());
  rt.Run(120);
  EXPECT_FLOAT_EQ(A.volume, 0.1f) << "stays at the top";
  EXPECT_TRUE(A.isPlaying()) << "tracks loop";
}

TEST_F(MusicFixture, FreshBonusTrackStartsOnTheCallsFrame) {
  music.PlayRandomBonusMusic(true);
  // No frame has run since the call, so a start put off even by one frame would fail here.
  EXPECT_TRUE(A.isPlaying());
  EXPECT_TRUE(In(music.BonusLevelMusic, A.playingClip()));
  EXPECT_NEAR(FramesUntil([&] { return A.volume >= music.MaxMusicVolume; }), 60, 1);
}

TEST_F(MusicFixture, FadesRunOnRealTimeButTheLevelDelayOnGameTime) {
  rt.time().timeScale = 0.0f;
  music.PlayRandomLevelMusic(true);
  // 180 frames are three times the level delay, so only a delay counted in scaled time can still
  // be pending.
  rt.Run(180);
  EXPECT_FALSE(A.isPlaying()) << "the 1 s delay stands still";
  music.PlayRandomBonusMusic(true);
  EXPECT_NEAR(FramesUntil([&] { return A.volume >= music.MaxMusicVolume; }), 60, 1);
}

TEST_F(MusicFixture, NonFreshCallsAlternatePlayers) {
  // With nothing playing the first call takes A; after that each call finds one player busy and
  // takes the other.
  engine::AudioSource* expected[] = {&A, &B, &A, &B};
  for (engine::AudioSource* target : expected) {
    engine::AudioSource* other = target == &A ? &B : &A;
    music.PlayRandomBonusMusic(false);
    // 90 frames cover the 60-frame fade with 30 to spare, so both volumes have settled.
    rt.Run(90);
    EXPECT_TRUE(target->isPlaying());
    EXPECT_FLOAT_EQ(target->volume, 0.1f);
    EXPECT_FALSE(other->isPlaying());
    EXPECT_FLOAT_EQ(other->volume, 0.0f);
  }
}

TEST_F(MusicFixture, CrossFadeOverARunningOneEndsOnTheNewTrack) {
  // A new track asked for while the last one is still coming in: the older
  // fade-out of the incoming player must not stop it when it ends.
  for (int gap : {0, 1, 30}) {
    // Each gap is shorter than the 60-frame fade; 0 puts both calls in the same frame.
    SCOPED_TRACE(gap);
    music.PlayRandomBonusMusic(true);  // A comes in, B goes out
    rt.Run(gap);
    music.PlayRandomBonusMusic(false);  // A is playing: B comes in, A goes out
    // With a gap of 30, B's old fade-out would end 30 frames into this wait. Running 120 frames
    // passes that point, so a fade-out left alive would be seen stopping B.
    rt.Run(120);
    EXPECT_TRUE(B.isPlaying());
    EXPECT_FLOAT_EQ(B.volume, 0.1f);
    EXPECT_FALSE(A.isPlaying());
  }
}

TEST_F(MusicFixture, MusicOffKeepsTracksSilentUntilSwitchedOn) {
  sound.EnableMusic = false;
  music.PlayRandomBonusMusic(true);
  for (int frame = 0; frame < 120; ++frame) {
    rt.Step();
    ASSERT_FLOAT_EQ(A.volume, 0.0f) << "frame " << frame;
  }
  EXPECT_TRUE(A.isPlaying());
  sound.EnableMusic = true;
  music.PlayMusic();
  // The volume is read without a step in between: switching on jumps to the top instead of fading.
  EXPECT_FLOAT_EQ(A.volume, 0.1f);
  music.StopMusic();
  EXPECT_FLOAT_EQ(A.volume, 0.0f);
  EXPECT_TRUE(A.isPlaying()) << "muted, not stopped";
}

TEST_F(MusicFixture, FadeOutAllMusicCutsAtOnceAndKeepsTheSounderPlaying) {
  music.PlayRandomBonusMusic(true);
  rt.Run(90);
  ASSERT_FLOAT_EQ(A.volume, 0.1f);
  music.FadeOutAllMusic();
  EXPECT_FLOAT_EQ(A.volume, 0.0f);
  EXPECT_NEAR(A.time(), 0.0, 1e-9) << "restarted";
  // Outlasts a whole fade, so a fade-in still running would bring the volume back up.
  rt.Run(90);
  EXPECT_TRUE(A.isPlaying());
  EXPECT_FLOAT_EQ(A.volume, 0.0f);
  EXPECT_FALSE(B.isPlaying());
  // The silent sounder is the one the next track fades out.
  music.PlayRandomBonusMusic(false);
  rt.Run(90);
  EXPECT_TRUE(B.isPlaying());
  EXPECT_FLOAT_EQ(B.volume, 0.1f);
  EXPECT_FALSE(A.isPlaying());
}

TEST_F(MusicFixture, EmptyListOnlyStops) {
  music.PlayRandomBonusMusic(true);
  rt.Run(90);
  const auto clip = A.clip;
  music.LevelMusic.clear();
  music.PlayRandomLevelMusic(true);
  EXPECT_FALSE(A.isPlaying());
  // Runs well past the one-second level delay, so a start still scheduled would show.
  rt.Run(180);
  EXPECT_FALSE(A.isPlaying());
  EXPECT_FALSE(B.isPlaying());
  EXPECT_EQ(A.clip, clip);
  EXPECT_EQ(B.clip, nullptr);
}

// The tracks of the first picks after a launch, by list position.
std::vector<int> FirstPicks(uint32_t runtimeSeed) {
  engine::Runtime rt(engine::Runtime::Options{.seed = runtimeSeed});
  const engine::SoundBank bank = test::Bank(test::kMusicManifest);
  MusicManager& music = BuildMusicManager(rt.scene(), bank);
  // A copy taken before any pick; comparing its next number with the live generator's shows
  // whether the picks drew from it.
  const engine::Random shared = rt.random();
  std::vector<int> picks;
  for (int i = 0; i < 12; ++i) {
    // A fresh start always brings the track in on player A.
    const bool level = i % 2 == 0;
    level ? music.PlayRandomLevelMusic(true) : music.PlayRandomBonusMusic(true);
    const auto& list = level ? music.LevelMusic : music.BonusLevelMusic;
    // The clip is read right after the call, before a level track's delay has passed. A clip that
    // is not in the list gives the list's size, which the range check in the test below rejects.
    picks.push_back(int(std::find(list.begin(), list.end(), music.MusicSourceA->clip) - list.begin()));
    rt.Run(30);
  }
  engine::Random after = rt.random();
  engine::Random before = shared;
  EXPECT_EQ(after.NextUInt(), before.NextUInt()) << "the shared generator is left alone";
  return picks;
}

TEST(MusicPicks, SameOnEveryLaunch) {
  const std::vector<int> first = FirstPicks(0);
  EXPECT_EQ(FirstPicks(0), first);
  EXPECT_EQ(FirstPicks(12345), first) << "independent of the run's seed";
  // Even positions are level picks from three tracks, odd ones bonus picks from two.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_LT(first[i], i % 2 == 0 ? 3 : 2) << i;
  std::vector<int> levelPicks;
  for (size_t i = 0; i < first.size(); i += 2) levelPicks.push_back(first[i]);
  EXPECT_GT(std::set<int>(levelPicks.begin(), levelPicks.end()).size(), 1u) << "picks still vary";
}

// The browser fetches the music once the first level stands: the level that
// asked for a track before it came gets one when it comes.
TEST(MusicManagerLateTracks, ALevelThatFoundNoTrackPlaysOneWhenTheyCome) {
  const auto dir = std::filesystem::temp_directory_path() / ("kestrabo-late-music-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "music");
  // The manifest names two files that do not exist yet, so the bank loads while the manager's
  // lists stay empty.
  std::ofstream(dir / "sounds.toml") << "[music]\nLevelMusic = [\"music/level1.wav\"]\n"
                                        "BonusLevelMusic = [\"music/bonus1.wav\"]\n";
  engine::Runtime rt;
  engine::AudioSystem& audio = *engine::AudioSystem::Install(rt);
  audio.SetSoundFolder(dir);
  ASSERT_TRUE(audio.LoadBank());
  MusicManager& music = BuildMusicManager(rt.scene(), audio);
  rt.Step();
  ASSERT_TRUE(music.LevelMusic.empty());
  music.PlayRandomLevelMusic(true);
  rt.Run(120);
  EXPECT_FALSE(music.MusicSourceA->isPlaying());

  // One second of mono silence: 8000 samples at 8000 Hz.
  const auto track = engine::AudioClip(std::string("level1"), 1, 8000, std::vector<int16_t>(8000, 0));
  ASSERT_TRUE(engine::AudioFile::SaveWav(track, dir / "music" / "level1.wav", nullptr));
  // Only level1.wav is there, so one clip arrives. The later call also gives 1, as it counts just
  // the newly arrived bonus track.
  EXPECT_EQ(audio.LoadArrivedClips(), 1);
  rt.Step();
  ASSERT_EQ(music.LevelMusic.size(), 1u);
  EXPECT_TRUE(music.BonusLevelMusic.empty());
  EXPECT_TRUE(music.MusicSourceA->isPlaying()) << "the waiting level's track starts as it comes";
  EXPECT_EQ(music.MusicSourceA->playingClip(), music.LevelMusic[0]);
  rt.Run(90);
  EXPECT_FLOAT_EQ(music.MusicSourceA->volume, music.MaxMusicVolume);

  // A bonus level that found nothing ended before its track came: it stays silent.
  music.PlayRandomBonusMusic(true);
  // This drops the waiting request, so the bonus track joins its list later without being played.
  music.FadeOutAllMusic();
  rt.Run(90);
  ASSERT_TRUE(engine::AudioFile::SaveWav(track, dir / "music" / "bonus1.wav", nullptr));
  EXPECT_EQ(audio.LoadArrivedClips(), 1);
  rt.Run(90);
  EXPECT_EQ(music.BonusLevelMusic.size(), 1u);
  // A player may keep running muted, so it counts as heard only when it plays at a volume above
  // zero.
  EXPECT_FALSE(music.MusicSourceA->isPlaying() && music.MusicSourceA->volume > 0.0f);
  EXPECT_FALSE(music.MusicSourceB->isPlaying() && music.MusicSourceB->volume > 0.0f);
  std::filesystem::remove_all(dir);
}

TEST(MusicManagerInstance, DuplicateRemovesItselfAndDoesNothingElse) {
  engine::Runtime rt;
  const engine::SoundBank bank = test::Bank(test::kMusicManifest);
  MusicManager& first = BuildMusicManager(rt.scene(), bank);
  EXPECT_EQ(MusicManager::instance(rt).get(), &first);
  EXPECT_TRUE(first.gameObject().surviveSceneLoad);
  MusicManager& again = BuildMusicManager(rt.scene(), bank);
  EXPECT_EQ(&again, &first) << "the builder hands out the live one";
  // The count is taken after a frame, which gives a second manager the time to remove itself.
  rt.Step();
  int managers = 0;
  for (auto& o : rt.scene().objects()) managers += o->GetComponent<MusicManager>() != nullptr;
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(MusicManager::instance(rt).get(), &first);
}

}  // namespace
}  // namespace kestrabo
