// Checks the sounds the build generates: every group the game asks for is
// there, each clip has a sensible length, is heard, does not clip, and the
// music loops join without a seam.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioSystem.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine {
namespace {

// Each name is joined to "fx." to form a group name in the sound bank, so the spelling, odd
// capitals included, has to match the bank exactly.
const char* const kPools[] = {"TapToAim",         "TapToAimMissed", "BallFalling",  "BallHittingWall",
                              "BreakingSound",    "ItemBuying",     "Fireworks",    "IconClicking",
                              "MovingPanelSOund", "WinningSound",   "LoosingSound", "RumblingSound",
                              "BuyIngAmmo",       "NoAmmo",         "GetMoney",     "GetStar"};
const char* const kAnimals[] = {"Cow", "Cat", "Donkey", "Elephant", "Hog", "Ostrich", "Rabbit", "Seal", "Sheep"};
const char* const kBirds[] = {"Hen", "Chick", "Crow", "HornBill", "Parrot"};
const char* const kAnimalSounds[] = {"RepeatingIdle", "Shoot", "Hit"};

// The root mean square of a stretch of samples, as a fraction of full scale: a steady 16384 gives
// 0.5. The stretch must lie within the clip, and count must not be 0, because the sum is divided
// by it.
double Level(const AudioClip& clip, size_t from, size_t count) {
  double sum = 0.0;
  for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(clip.data()[i]) * clip.data()[i];
  return std::sqrt(sum / static_cast<double>(count)) / 32768.0;
}

// Widened to int first, because the size of -32768 does not fit in 16 bits. A clip without samples
// gives 0.
int Peak(const AudioClip& clip) {
  int peak = 0;
  for (int16_t s : clip.data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

class GeneratedSounds : public ::testing::Test {
 protected:
  // The bank is loaded once for the whole suite and shared through the static members, as decoding
  // every sound for each test would be slow. The tests only read it.
  static void SetUpTestSuite() {
    audio_ = new AudioSystem();
    audio_->SetSoundFolder(KESTRABO_SOUND_DIR);
    test::AudioLogCapture log;
    loaded_ = audio_->LoadBank();
    // Copied out because the capture ends with this function, while the first test still needs the
    // lines.
    problems_ = log.lines;
  }
  static void TearDownTestSuite() {
    delete audio_;
    audio_ = nullptr;
  }

  // The clips of a group, each checked for length, level and clipping.
  static void ExpectClips(const std::string& group, size_t minCount, size_t maxCount, double minSeconds,
                          double maxSeconds, double minRms) {
    SCOPED_TRACE(group);
    const auto& clips = audio_->bank().Clips(group);
    EXPECT_GE(clips.size(), minCount);
    EXPECT_LE(clips.size(), maxCount);
    for (const auto& clip : clips) {
      SCOPED_TRACE(clip->name);
      EXPECT_GE(clip->length(), minSeconds);
      EXPECT_LE(clip->length(), maxSeconds);
      // 99% of 32768 is 32440, so a peak has to stay below that.
      EXPECT_LT(Peak(*clip), 32440) << "within 1% of full scale";
      EXPECT_GE(Level(*clip, 0, static_cast<size_t>(clip->samples())), minRms);
    }
    for (size_t i = 1; i < clips.size(); ++i) EXPECT_NE(clips[i]->data(), clips[0]->data()) << "variants differ";
  }

  static AudioSystem* audio_;
  static bool loaded_;
  static std::vector<std::string> problems_;
};

AudioSystem* GeneratedSounds::audio_ = nullptr;
bool GeneratedSounds::loaded_ = false;
std::vector<std::string> GeneratedSounds::problems_;

TEST_F(GeneratedSounds, ManifestLoadsCleanly) {
  ASSERT_TRUE(loaded_);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems_.empty()) << problems_.front();
}

TEST_F(GeneratedSounds, EveryEffectPool) {
  // Two or three variants per pool, each 0.05 to 2 seconds long, with a level of at least 0.02.
  for (const char* pool : kPools) ExpectClips(std::string("fx.") + pool, 2, 3, 0.05, 2.0, 0.02);
  // The rumble is replayed every tenth of a second, so it must fade in and
  // out smoothly rather than start with a hit.
  for (const auto& clip : audio_->bank().Clips("fx.RumblingSound")) {
    // Windows of 0.03 s are compared, about 661 samples at 22050 Hz. The shortest length accepted
    // above, 0.05 s, is longer than one window.
    size_t edge = static_cast<size_t>(clip->frequency() * 0.03);
    // Starts half a window before the midpoint, so the window is centred on it. Both ends must
    // have less than half of this level.
    double middle = Level(*clip, static_cast<size_t>(clip->samples()) / 2 - edge / 2, edge);
    EXPECT_LT(Level(*clip, 0, edge), middle * 0.5) << clip->name;
    EXPECT_LT(Level(*clip, static_cast<size_t>(clip->samples()) - edge, edge), middle * 0.5) << clip->name;
  }
}

TEST_F(GeneratedSounds, EveryAnimalAndBirdHasItsCalls) {
  for (const char* animal : kAnimals)
    for (const char* sound : kAnimalSounds)
      ExpectClips(std::string("animal.") + animal + "." + sound, 1, 3, 0.05, 2.0, 0.02);
  for (const char* bird : kBirds)
    for (const char* sound : kAnimalSounds)
      ExpectClips(std::string("bird.") + bird + "." + sound, 1, 3, 0.05, 2.0, 0.02);
}

TEST_F(GeneratedSounds, MusicLoopsJoinWithoutASeam) {
  ExpectClips("music.LevelMusic", 3, 10, 30.0, 60.0, 0.08);
  ExpectClips("music.BonusLevelMusic", 3, 10, 30.0, 60.0, 0.08);
  for (const char* list : {"music.LevelMusic", "music.BonusLevelMusic"}) {
    for (const auto& clip : audio_->bank().Clips(list)) {
      SCOPED_TRACE(clip->name);
      const auto& s = clip->data();
      const size_t n = s.size();
      // The jump from the last sample back to the first is no bigger than
      // the steps the music itself takes.
      std::vector<int> steps(n - 1);
      for (size_t i = 1; i < n; ++i) steps[i - 1] = std::abs(s[i] - s[i - 1]);
      // Puts the step at the 99.9% position where full sorting would put it, without sorting the
      // rest. With 1,000,000 steps that is index 999,000, so a few unusually sharp jumps do not
      // set the limit.
      std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 0.999), steps.end());
      // The index must be worked out exactly as above, since only that position is sure to hold
      // its sorted value.
      const int typical = steps[static_cast<size_t>(steps.size() * 0.999)];
      EXPECT_LE(std::abs(s[n - 1] - s[0]), typical);
      // No gap anywhere, the seam included: every second of the loop plays.
      const size_t second = static_cast<size_t>(clip->frequency());
      // One-second windows that move on by half a second, so a gap on the border of one window
      // falls inside the next. The end of the clip may lie beyond the last full window, and the
      // two shorter checks below cover both sides of the seam.
      for (size_t at = 0; at + second <= n; at += second / 2) EXPECT_GT(Level(*clip, at, second), 0.05) << at;
      const size_t edge = second / 10;
      EXPECT_GT(Level(*clip, 0, edge), 0.03);
      EXPECT_GT(Level(*clip, n - edge, edge), 0.03);
    }
  }
}

TEST(SoundGenerator, WritesTheSameBytesEveryTime) {
  const auto dir = std::filesystem::temp_directory_path() / ("kestrabo-soundgen-" + std::to_string(::getpid()));
  // The quotes keep paths with spaces in one piece. Only the effects are generated, into a
  // directory of this process's own.
  const std::string command =
      std::string("\"") + KESTRABO_SOUNDGEN + "\" --only fx --out \"" + dir.string() + "\" > /dev/null";
  // Must stop the test on failure, as walking a directory that was not made would throw.
  ASSERT_EQ(std::system(command.c_str()), 0);
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "fx")) {
    auto read = [](const std::filesystem::path& p) {
      std::ifstream in(p, std::ios::binary);
      // Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so
      // a missing reference shows up as a difference.
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto reference = std::filesystem::path(KESTRABO_SOUND_DIR) / "fx" / entry.path().filename();
    EXPECT_EQ(read(entry.path()), read(reference)) << entry.path().filename();
    ++compared;
  }
  // 16 pools with at least 2 variants each make 32 files. Without this count an empty output
  // directory would pass.
  EXPECT_GE(compared, 32);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
