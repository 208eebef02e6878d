/*
 * Checks that pausing is tracked by owner, so the game runs again only once the last owner lets
 * go. The first test passes bare addresses to Time as owners, the second goes through PauseHold
 * and its destructor, and the third steps a Runtime to compare scaled with unscaled time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/time/PauseHold.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

TEST(Pause, TheGameRunsOnlyWhenNoOwnerHoldsIt) {
  Time time;
  int screen = 0, quit = 0, offer = 0;
  struct Step {
    enum { Pause, Resume } what;
    const void* owner;
    float scale;
  };
  // The shop is open, the quit question comes over it and is cancelled:
  // the shop still holds the game; an offer and the shop close in turn.
  for (const Step& s :
       {Step{Step::Pause, &screen, 0.0f}, Step{Step::Pause, &quit, 0.0f}, Step{Step::Resume, &quit, 0.0f},
        Step{Step::Pause, &offer, 0.0f}, Step{Step::Pause, &offer, 0.0f}, Step{Step::Resume, &screen, 0.0f},
        Step{Step::Resume, &screen, 0.0f}, Step{Step::Resume, &offer, 1.0f}, Step{Step::Resume, &quit, 1.0f}}) {
    // The offer pauses twice yet one Resume frees it, so pauses by one owner do not add up. The
    // second Resume of the screen and the last one of the quit question change nothing.
    if (s.what == Step::Pause)
      time.Pause(s.owner);
    else
      time.Resume(s.owner);
    EXPECT_EQ(time.timeScale, s.scale);
    EXPECT_EQ(time.paused(), s.scale == 0.0f);
  }
}

TEST(Pause, AHoldLetsGoWhenItsOwnerIsDestroyed) {
  // Declared before the holds, so it is still alive when their destructors run.
  Time time;
  PauseHold outer;
  outer.Hold(time);
  {
    auto inner = std::make_unique<PauseHold>();
    inner->Hold(time);
    inner->Hold(time);  // held once, however often asked
    EXPECT_TRUE(inner->held());
  }
  EXPECT_TRUE(time.paused()) << "the outer hold still keeps the game still";
  EXPECT_EQ(time.timeScale, 0.0f);
  outer.Release();
  outer.Release();
  EXPECT_FALSE(time.paused());
  EXPECT_EQ(time.timeScale, 1.0f);
}

TEST(Pause, GameTimeStandsStillWhilePausedAndRealTimeGoesOn) {
  Runtime::Options o;
  o.fixedFrameTime = 1.0 / 60.0;
  Runtime rt(o);
  PauseHold hold;
  hold.Hold(rt.time());
  for (int i = 0; i < 60; ++i) rt.Step();
  EXPECT_EQ(rt.time().time, 0.0);
  EXPECT_NEAR(rt.time().unscaledTime, 1.0, 1e-9);
  hold.Release();
  for (int i = 0; i < 60; ++i) rt.Step();
  // One second, not two: the 60 paused steps are not made up afterwards.
  EXPECT_NEAR(rt.time().time, 1.0, 1e-9);
}

}  // namespace
}  // namespace engine
