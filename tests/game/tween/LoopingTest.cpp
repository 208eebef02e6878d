/*
 * Checks how each loop type folds a running time value and how a position in a clip becomes
 * seconds, by calling the static functions directly, with no runtime or frames.
 */
#include <gtest/gtest.h>

#include "game/tween/AnimationCoroutine.h"

namespace kestrabo {
namespace {

TEST(ProcessLooping, FoldsTimeByLoopType) {
  struct Case {
    int loop;
    float x;
    float expected;
  };
  // PingPong has a period of 2, so 3.5 leaves 1.5 and mirrors to 2 - 1.5 = 0.5. Repeat keeps the
  // part above the floor, so -0.25 gives 0.75.
  const Case cases[] = {
      {0, 0.0f, 0.0f}, {0, 0.4f, 0.4f},    {0, 1.5f, 1.5f},  // Once: untouched, not clamped
      {1, 0.0f, 0.0f}, {1, 0.25f, 0.25f},  {1, 1.0f, 1.0f},    {1, 1.25f, 0.75f},
      {1, 2.0f, 0.0f}, {1, 3.5f, 0.5f},    {1, -0.25f, 0.25f},  // PingPong
      {2, 0.0f, 0.0f}, {2, 0.75f, 0.75f},  {2, 1.0f, 0.0f},    {2, 1.25f, 0.25f},
      {2, 3.0f, 0.0f}, {2, -0.25f, 0.75f},  // Repeat
      {7, 1.5f, 1.5f}, {-1, 0.3f, 0.3f},    // outside the enum: as Once
  };
  for (const Case& c : cases)
    EXPECT_NEAR(AnimationCoroutine::ProcessLooping(static_cast<LoopType>(c.loop), c.x), c.expected, 1e-6f)
        << "loop " << c.loop << " x " << c.x;
}

TEST(ProcessLooping, EveryLoopTypeStartsAtZero) {
  for (LoopType t : {LoopType::Once, LoopType::PingPong, LoopType::Repeat})
    EXPECT_EQ(AnimationCoroutine::ProcessLooping(t, 0.0f), 0.0f);
}

TEST(AnimateClip, RecordsSecondsOfTheClip) {
  AnimClipPlaybackProgress progress;
  progress.ClipLength = 2.5f;
  // 0.4 of a 2.5 s clip is 1 s. Despite its name, the field holds these seconds and not the
  // fraction.
  EXPECT_FLOAT_EQ(AnimationCoroutine::AnimateClip(0.4f, progress), 1.0f);
  EXPECT_FLOAT_EQ(progress.animTimeNormalized, 1.0f);
}

}  // namespace
}  // namespace kestrabo
