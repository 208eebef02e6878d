/*
 * Runs value, colour and vector tweens on a routine host and checks what they write through their
 * setters, which a Recorder collects in order. A run samples the eased value from time 0 on in
 * frames of 1/16 s and then writes its closing value once more. The expected counts follow from
 * that: 0.25 s gives 6 writes, 0.5 s gives 10 and 1 s gives 18.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TweenFixture.h"
#include "engine/math/AnimationCurve.h"
#include "game/tween/AnimateColor.h"
#include "game/tween/AnimateFlouts.h"
#include "game/tween/AnimateVector.h"

namespace kestrabo {
namespace {

using engine::Vector3;
using testing::Recorder;
using testing::TweenTest;

using AnimationObject = TweenTest;

TEST_F(AnimationObject, NewObjectsAreLinearOnceWithNoLoops) {
  Recorder<Vector3> rec;
  AnimateVector v(rec.Setter(), Vector3(0.0f), Vector3(8.0f, 0.0f, -8.0f), 0.5f);
  EXPECT_EQ(v.loopType, LoopType::Once);
  EXPECT_EQ(v.loopCount, 0);
  host.StartRoutine(v.Run());
  Frames(12);
  ASSERT_EQ(rec.values.size(), 10u);
  // Nine samples cover times 0 to 0.5 s, the last already at the target; the tenth value is the
  // closing write.
  for (size_t i = 0; i < 9; ++i) {
    const float t = static_cast<float>(i) / 16.0f / 0.5f;
    EXPECT_EQ(rec.values[i], Vector3(8.0f * t, 0.0f, -8.0f * t)) << i;
  }
  EXPECT_EQ(rec.values.back(), Vector3(8.0f, 0.0f, -8.0f));
}

TEST_F(AnimationObject, OutBackOvershootsThenSettles) {
  Recorder<Vector3> rec;
  AnimateVector v(rec.Setter(), Vector3(0.0f), Vector3(1.0f), 1.0f);
  v.Ease(Ease::Out, With::Back);
  host.StartRoutine(v.Run());
  Frames(20);
  float peak = 0.0f;
  // The end value alone would not tell this curve from a plain one, so the highest sample is
  // taken. At half time it is already about 1.088.
  for (const Vector3& p : rec.values) peak = std::max(peak, p.x);
  EXPECT_GT(peak, 1.05f);
  EXPECT_FLOAT_EQ(rec.values.back().x, 1.0f);
}

// Run() takes a copy of the settings: later fluent calls only change
// routines built afterwards, and two runs are independent.
TEST_F(AnimationObject, RunSnapshotsTheSettings) {
  Recorder<float> rec;
  AnimateFlouts f(rec.Setter(), 0.0f, 1.0f, 0.25f);
  engine::Routine first = f.Run();
  // The change comes after Run() but before the routine starts, so a routine that read its
  // settings at the start would write 2 first, not 0.
  f.To(5.0f).From(2.0f).Looping(LoopType::Repeat, 1);
  host.StartRoutine(std::move(first));
  Frames(8);
  ASSERT_EQ(rec.values.size(), 6u);
  EXPECT_EQ(rec.values.front(), 0.0f);
  EXPECT_EQ(rec.values.back(), 1.0f);

  rec.values.clear();
  host.StartRoutine(f.Run());
  host.StartRoutine(f.Run());
  Frames(20);
  // Two runs of the new settings: Repeat x1 over 0.25 s, each ending on from.
  ASSERT_EQ(rec.values.size(), 12u);
  // The two runs take turns, so values come in pairs: both starts, then 2 + 3 * 0.25 = 2.75 after
  // one frame.
  EXPECT_EQ(rec.values[0], 2.0f);
  EXPECT_EQ(rec.values[1], 2.0f);
  EXPECT_EQ(rec.values[2], 2.75f);
  EXPECT_EQ(rec.values[10], 2.0f);
  EXPECT_EQ(rec.values[11], 2.0f);
}

TEST_F(AnimationObject, FromThenResetWritesTheStartAtOnce) {
  Recorder<float> rec;
  AnimateFlouts f(rec.Setter(), 0.3f, 1.0f, 0.5f);
  // No routine is started: the single value comes straight from the reset, and it is the new start
  // of 0, not the 0.3 given to the constructor.
  f.From(0.0f).ResetToStart();
  ASSERT_EQ(rec.values.size(), 1u);
  EXPECT_EQ(rec.values[0], 0.0f);

  // The start is the eased value at time 0, exactly from for every built-in curve and loop.
  Recorder<Vector3> vrec;
  AnimateVector v(vrec.Setter(), Vector3(1, 2, 3), Vector3(9.0f), 1.0f);
  for (Ease e : {Ease::In, Ease::Out, Ease::InOut})
    for (With w : {With::Sine, With::Back, With::Elastic, With::Bounce})
      for (LoopType l : {LoopType::Once, LoopType::PingPong, LoopType::Repeat}) {
        v.Ease(e, w).Looping(l, 2).ResetToStart();
        EXPECT_NEAR(glm::distance(vrec.values.back(), Vector3(1, 2, 3)), 0.0f, 1e-5f);
      }
}

TEST_F(AnimationObject, AuthoredCurveReplacesTheEasing) {
  Recorder<float> rec;
  AnimateFlouts f(rec.Setter(), 0.0f, 10.0f, 1.0f);
  // A curve that goes out and comes back: the tween ends where it started.
  engine::AnimationCurve hump({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
  // The later call wins, so the bounce must leave no trace: sample 8, at half time, sits on the
  // hump's top, 1 * 10.
  f.Ease(Ease::Out, With::Bounce).Ease(hump);
  host.StartRoutine(f.Run());
  Frames(20);
  ASSERT_EQ(rec.values.size(), 18u);
  EXPECT_FLOAT_EQ(rec.values[8], 10.0f);
  EXPECT_FLOAT_EQ(rec.values.back(), 0.0f);
}

TEST_F(AnimationObject, ColorTweenCallsItsFrameActionAndChains) {
  Recorder<engine::Color> rec;
  int calls = 0;
  AnimateColor c(rec.Setter(), engine::Color::Black(), engine::Color{1, 0, 0, 1}, 0.25f);
  c.Ease(Ease::InOut, With::Sine).AddEveryFrameAction([&] { ++calls; });
  host.StartRoutine(c.Run());
  Frames(8);
  // One call for each of the 6 writes, the closing one included.
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(rec.values.back(), (engine::Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace kestrabo
