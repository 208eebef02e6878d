/*
 * Checks the countdown timer in three parts: how the time left is written, how opaque the text is
 * at a given moment of the blinking, and a whole count from start to zero. The first two call the
 * timer's functions directly; the last steps frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/hud/UITimer.h"

namespace kestrabo {
namespace {

TEST(UITimer, TimeStringShowsWholeMinutesAndTwoDigitSecondsOfTheTimer) {
  engine::Runtime rt;
  UITimer& timer = rt.scene().CreateObject("Timer").AddComponent<UITimer>();
  const struct {
    float left;
    const char* shown;
  } cases[] = {{125.5f, "2:05"},
               {0.0f, "0:00"},
               {59.99f, "0:59"},
               {60.0f, "1:00"},
               {754.0f, "12:34"},
               // The overshoot of the last frame is not shown as "-1:59".
               {-0.02f, "0:00"}};
  for (const auto& c : cases) {
    // The text comes from the Timer field: 125.5 is 2 minutes and 5 seconds, with the fraction
    // dropped. Values below zero are shown as zero.
    timer.Timer = c.left;
    EXPECT_EQ(timer.TimeString(999.0f), c.shown) << c.left << " (the argument is not used)";
  }
}

TEST(UITimer, BlinkingFadesOutAndInOnceEveryTwoSeconds) {
  const struct {
    float elapsed, opacity;
  } cases[] = {{0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}, {1.5f, 0.5f}, {2.0f, 1.0f}, {3.0f, 0.0f}};
  // Opacity falls and rises in straight lines: full at 0 s, half at 0.5 s, none at 1 s and full
  // again at 2 s.
  for (const auto& c : cases) EXPECT_NEAR(UITimer::BlinkOpacity(c.elapsed), c.opacity, 1e-5f) << c.elapsed;
}

// The test request starts a count that stops at zero and blinks only once
// 30 seconds or fewer are left, keeping the text's colour.
TEST(UITimer, CountsDownToZeroAndBlinksInTheLastHalfMinuteOnly) {
  engine::Runtime rt;
  engine::SceneObject& o = rt.scene().CreateObject("Timer");
  engine::Text& text = o.AddComponent<engine::Text>();
  text.color = {0.2f, 0.6f, 1.0f, 1.0f};
  UITimer& timer = o.AddComponent<UITimer>();
  timer.CountDownText = &text;
  timer.Minutes = 0;
  timer.Seconds = 32;
  timer.TestTimer = true;
  rt.Step();
  // The request is taken back once it has been served; left set, it would ask for the count again.
  EXPECT_FALSE(timer.TestTimer);
  float lowestBefore = 1.0f, lowestAfter = 1.0f;
  // 34 s of frames cover the 32 s count with some to spare.
  for (int i = 0; i < 60 * 34; ++i) {
    rt.Step();
    // The lowest opacity is kept apart for the time above 30 s, where it must stay at 1, and for
    // the time from 30 s down, where it must come close to 0.
    if (timer.Timer > 30.0f)
      lowestBefore = std::min(lowestBefore, text.color.a);
    else if (timer.Timer > 0.0f)
      lowestAfter = std::min(lowestAfter, text.color.a);
  }
  EXPECT_EQ(timer.Timer, 0.0f);
  EXPECT_EQ(text.text, "0:00");
  EXPECT_EQ(lowestBefore, 1.0f);
  EXPECT_LT(lowestAfter, 0.05f);
  EXPECT_FLOAT_EQ(text.color.r, 0.2f);
  EXPECT_FLOAT_EQ(text.color.b, 1.0f);
}

}  // namespace
}  // namespace kestrabo
