/*
 * Runs tween coroutines on a host one frame at a time and compares the values they wrote with
 * worked-out ones. A test starts a routine, which for most tweens writes its first value inside
 * the starting call, then steps frames that add one write each until the routine ends. The
 * expected numbers rest on a steady frame of 1/16 s; that fraction and its multiples are exact in
 * binary, so many checks can use plain equality. A setter writes back into its recorder, so the
 * recorder has to outlive the writes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"
#include "engine/math/Color.h"
#include "game/tween/AnimationCoroutine.h"
#include "game/tween/Easing.h"
#include "game/tween/EasingOut.h"

namespace kestrabo {
namespace {

using testing::Recorder;
using testing::TweenTest;

class TweenRoutine : public TweenTest {
 protected:
  // The returned handle lets a test tell a routine that has ended from one still waiting. With the
  // default easing the values run linearly, so 10 to 20 gives 15 at half time.
  engine::RoutineHandle StartFloat(Recorder<float>& rec, float from, float to, float inTime, LoopType loop, int count,
                                   EasingFunction easing = &Easing::Default,
                                   std::function<void()> everyFrame = nullptr) {
    return host.StartRoutine(AnimationCoroutine::Routine(rec.Setter(), from, to, std::move(easing), inTime, loop, count,
                                                         std::move(everyFrame)));
  }
};

TEST_F(TweenRoutine, EqualEndsWriteNothingAndCallNothing) {
  Recorder<float> rec;
  int frameActions = 0;
  auto h = StartFloat(rec, 3.0f, 3.0f, 0.5f, LoopType::PingPong, 2, &Easing::Default, [&] { ++frameActions; });
  EXPECT_FALSE(host.IsRoutineRunning(h));
  // Two sweeps of 0.5 s would need 17 frames after the start, so twenty would expose a late write.
  Frames(20);
  EXPECT_TRUE(rec.values.empty());
  EXPECT_EQ(frameActions, 0);

  Recorder<engine::Vector3> vrec;
  host.StartRoutine(AnimationCoroutine::Routine(vrec.Setter(), engine::Vector3(1, 2, 3), engine::Vector3(1, 2, 3),
                                                &Easing::Default, 1.0f, LoopType::Once, 0, nullptr));
  Frames(20);
  EXPECT_TRUE(vrec.values.empty());
}

// A single pass of d seconds at a steady frame time f writes floor(d / f) + 1
// values, one per frame from the start frame on, then the exact end value.
TEST_F(TweenRoutine, SinglePassWritesOneValuePerFrameAndLandsOnTo) {
  Recorder<float> rec;
  auto h = StartFloat(rec, 10.0f, 20.0f, 0.5f, LoopType::Once, 0);
  ASSERT_EQ(rec.values.size(), 1u);
  EXPECT_EQ(rec.values[0], 10.0f);  // written in the frame it starts
  // Frame i writes the value for i/16 s up to i = 8, which is exactly 0.5 s and still inside the
  // pass. At i = 9 time has gone past the end, so the exact end value is written and the routine
  // ends.
  for (int i = 1; i < 10; ++i) {
    Frames(1);
    EXPECT_EQ(rec.values.size(), static_cast<size_t>(i + 1));
  }
  EXPECT_FALSE(host.IsRoutineRunning(h));
  ASSERT_EQ(rec.values.size(), 9u + 1u);
  EXPECT_EQ(rec.values[4], 15.0f);  // halfway at 0.25 s
  EXPECT_EQ(rec.values.back(), 20.0f);
  Frames(5);
  EXPECT_EQ(rec.values.size(), 10u);
}

// Tweens run on real time: a paused game (time scale 0) still animates.
TEST_F(TweenRoutine, RunsWhileTheGameIsPaused) {
  runtime.time().timeScale = 0.0f;
  Recorder<float> rec;
  StartFloat(rec, 0.0f, 1.0f, 0.5f, LoopType::Once, 0);
  Frames(9);
  ASSERT_EQ(rec.values.size(), 10u);
  EXPECT_EQ(rec.values.back(), 1.0f);
}

TEST_F(TweenRoutine, LoopModesAndTheirFinalValue) {
  // A pass spans 8 frames, so n passes write 8n + 1 sweep values and one final: 10, 18 and 26 for
  // one, two and three. The last value depends on the mode, not on the count.
  struct Case {
    const char* name;
    LoopType loop;
    int count;
    size_t writes;
    float last;
  };
  // from 0 to 1 over 0.5 s, 16 frames a second.
  const Case cases[] = {
      {"Once ignores LoopCount", LoopType::Once, 5, 10, 1.0f},
      {"Once", LoopType::Once, 0, 10, 1.0f},
      {"PingPong x2 ends on to", LoopType::PingPong, 2, 18, 1.0f},
      {"PingPong x3", LoopType::PingPong, 3, 26, 1.0f},
      {"Repeat x2 ends on from", LoopType::Repeat, 2, 18, 0.0f},
      {"PingPong negative count: final only", LoopType::PingPong, -1, 1, 1.0f},
      {"Repeat negative count: final only", LoopType::Repeat, -4, 1, 0.0f},
  };
  for (const Case& c : cases) {
    Recorder<float> rec;
    auto h = StartFloat(rec, 0.0f, 1.0f, 0.5f, c.loop, c.count);
    // The longest case, 26 writes, needs 25 frames after the start.
    Frames(40);
    EXPECT_FALSE(host.IsRoutineRunning(h)) << c.name;
    ASSERT_EQ(rec.values.size(), c.writes) << c.name;
    EXPECT_EQ(rec.values.back(), c.last) << c.name;
  }
}

TEST_F(TweenRoutine, CountedLoopsSweepBackOrRestart) {
  Recorder<float> ping;
  Recorder<float> rep;
  StartFloat(ping, 0.0f, 1.0f, 0.5f, LoopType::PingPong, 2);
  StartFloat(rep, 0.0f, 1.0f, 0.5f, LoopType::Repeat, 2);
  Frames(20);
  ASSERT_EQ(ping.values.size(), 18u);
  // Frame k writes time k/16 s: to at 0.5 s, back at from at 1 s, then the jump to to.
  EXPECT_EQ(ping.values[8], 1.0f);
  // Index 12 is 0.75 s, the middle of the second sweep, where both modes pass 0.5, one falling and
  // one rising. Index 8 tells them apart: 1 against 0.
  EXPECT_EQ(ping.values[12], 0.5f);
  EXPECT_EQ(ping.values[16], 0.0f);
  EXPECT_EQ(ping.values[17], 1.0f);
  EXPECT_EQ(rep.values[7], 0.875f);
  EXPECT_EQ(rep.values[8], 0.0f);
  EXPECT_EQ(rep.values[12], 0.5f);
}

TEST_F(TweenRoutine, EndlessLoopsRunUntilTheHostStops) {
  Recorder<float> rec;
  // A count of 0 makes Repeat endless, whereas Once with 0 still makes its single pass.
  auto h = StartFloat(rec, 0.0f, 1.0f, 0.5f, LoopType::Repeat, 0);
  Frames(100);
  EXPECT_TRUE(host.IsRoutineRunning(h));
  EXPECT_EQ(rec.values.size(), 101u);
  host.SetEnabled(false);
  const float kept = rec.values.back();
  Frames(10);
  EXPECT_EQ(rec.values.size(), 101u);
  EXPECT_EQ(rec.values.back(), kept);
}

TEST_F(TweenRoutine, EveryFrameActionFollowsEachWrite) {
  Recorder<engine::Color> rec;
  int calls = 0;
  size_t writesSeen = 0;
  host.StartRoutine(AnimationCoroutine::Routine(rec.Setter(), engine::Color::Black(), engine::Color::White(),
                                                &Easing::Default, 0.5f, LoopType::Once, 0, [&] {
                                                  // Reading the size inside the action reveals the
                                                  // order within a frame: an action run before the
                                                  // write would see 9 at the last call, not 10.
                                                  ++calls;
                                                  writesSeen = rec.values.size();
                                                }));
  Frames(12);
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(writesSeen, 10u);  // the last call came after the last write
  EXPECT_EQ(rec.values.back(), engine::Color::White());
}

TEST_F(TweenRoutine, EasedValuesOvershootUnclamped) {
  Recorder<float> rec;
  StartFloat(rec, 0.0f, 100.0f, 1.0f, LoopType::Once, 0, &EasingOut::OutBack);
  // One second gives 17 sweep values and a final one, which takes 17 frames after the start.
  Frames(20);
  float peak = 0.0f;
  for (float v : rec.values) peak = std::max(peak, v);
  EXPECT_GT(peak, 105.0f);
  EXPECT_FLOAT_EQ(rec.values.back(), 100.0f);
}

TEST_F(TweenRoutine, ZeroOrNegativeDurationJumpsToTheEnd) {
  for (float d : {0.0f, -1.0f}) {
    Recorder<float> rec;
    // With no time to sweep, the three passes shrink to the final write, made inside the starting
    // call.
    auto h = StartFloat(rec, 0.0f, 4.0f, d, LoopType::PingPong, 3);
    EXPECT_FALSE(host.IsRoutineRunning(h));
    ASSERT_EQ(rec.values.size(), 1u);
    EXPECT_EQ(rec.values[0], 4.0f);
  }
}

TEST_F(TweenRoutine, NestedRunContinuesTheCallerWhenItEnds) {
  Recorder<float> rec;
  int64_t endedAt = -1;
  // The lambda needs a name that outlives the run: its captures live in the closure object, not in
  // the coroutine frame, and are used again after the co_await.
  auto outer = [&]() -> engine::Routine {
    co_await AnimationCoroutine::Routine(rec.Setter(), 0.0f, 1.0f, &Easing::Default, 0.25f, LoopType::Once, 0, nullptr);
    endedAt = runtime.time().frameCount;
  };
  const int64_t start = frame();
  host.StartRoutine(outer());
  Frames(10);
  // The sweep writes at 0 to 4 sixteenths, then comes the final value. The first write falls in
  // the starting frame, so the sixth falls in frame start + 5.
  ASSERT_EQ(rec.values.size(), 6u);
  EXPECT_EQ(endedAt, start + 5);  // the frame of the final write
}

// Time moves before it is used, and the end value is written last.
TEST_F(TweenRoutine, BasicSweepAdvancesTimeFirst) {
  std::vector<std::pair<float, float>> writes;
  host.StartRoutine(AnimationCoroutine::LerpValuesBasic<float>(
      [&](float v, float max) { writes.emplace_back(v, max); }, 0.0f, 1.0f,
      [](const float& a, const float& b, float w) { return a + (b - a) * w; }, 0.25f, 9.0f, nullptr));
  Frames(10);
  // t = 1/16, 2/16, 3/16, 4/16 (<= 0.25, still inside), 5/16 > 0.25, then the end.
  ASSERT_EQ(writes.size(), 6u);
  // The weight is t / 0.25 and is not clamped: 1/16 s gives 0.25 and 5/16 s gives 1.25, beyond the
  // end value.
  EXPECT_EQ(writes[0].first, 0.25f);
  EXPECT_EQ(writes[4].first, 1.25f);
  EXPECT_EQ(writes[5].first, 1.0f);
  for (auto& w : writes) EXPECT_EQ(w.second, 9.0f);
}

}  // namespace
}  // namespace kestrabo
