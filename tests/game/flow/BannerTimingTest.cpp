// When the banner's parts come in: the ribbon at once, the kind's panel
// only after three seconds of it; a time trial's clock starts white
// whatever colour the last one ended in; and the stand-alone timer blinks
// at its blinking speed.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/hud/UITimer.h"
#include "tests/game/flow/BannerFixture.h"

namespace kestrabo::test {
namespace {

TEST(BannerTiming, TheKindsPanelComesInAfterThreeSecondsOfRibbon) {
  const struct {
    LevelType kind;
    bool clock;  // the clock's panel, or the secondary text's
  } cases[] = {{LevelType::TimeTrial, true}, {LevelType::BirdSeason, false}, {LevelType::LimitedShots, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    BannerFixture f;
    UILevelText& b = f.banner();
    b.TimerText->color = UILevelText::kTimerRed;  // as the last time trial left it
    const double start = f.rt.time().time;
    double cameIn = -1.0;
    bool ribbonFirst = true;
    ASSERT_TRUE(f.RunToEnd(b, b.TurnOnLevelText(c.kind), [&] {
      ribbonFirst &= b.ScrolableTextGO->activeSelf();
      const engine::Transform& panel = c.clock ? *b.PanelCountDown : *b.PanelBonusText;
      const engine::Transform& other = c.clock ? *b.PanelBonusText : *b.PanelCountDown;
      if (cameIn < 0.0 && panel.localScale().x > 0.0f) cameIn = f.rt.time().time - start;
      EXPECT_EQ(other.localScale().x, 0.0f);
    }));
    EXPECT_TRUE(ribbonFirst) << "the ribbon scrolls from the start";
    EXPECT_NEAR(cameIn, 3.0, 2.5 / 60.0);
    EXPECT_EQ((c.clock ? b.PanelCountDown : b.PanelBonusText)->localScale().x, 1.0f);
    if (c.clock) {
      EXPECT_EQ(b.TimerText->color, engine::Color::White()) << "a new clock starts white";
    }
  }
}

// The timer blinks from 30 s left, fading out over 1 / speed seconds.
TEST(BannerTiming, TheTimerBlinksFromThirtySecondsAtItsBlinkingSpeed) {
  const struct {
    float speed;
    int seconds;  // on the timer at its start
    float faded;  // seconds from the start until the text is gone
  } cases[] = {{1.0f, 20, 1.0f}, {2.0f, 20, 0.5f}, {0.5f, 20, 2.0f}, {1.0f, 40, 11.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    engine::Runtime rt;
    engine::SceneObject& o = rt.scene().CreateObject("Timer");
    engine::Text& text = o.AddComponent<engine::Text>();
    UITimer& timer = o.AddComponent<UITimer>();
    timer.CountDownText = &text;
    timer.BlinkingSpeed = c.speed;
    timer.Minutes = 0;
    timer.Seconds = c.seconds;
    timer.TestTimer = true;
    rt.Step();
    // The faintest moment of the first blink: none before 30 s left.
    float faintest = 1.0f;
    double goneAt = -1.0;
    const double start = rt.time().time;
    while (rt.time().time - start < 1.5 * c.faded) {
      rt.Step();
      if (text.color.a < faintest) faintest = text.color.a, goneAt = rt.time().time - start;
    }
    EXPECT_NEAR(goneAt, c.faded, 2.5 / 60.0);
    EXPECT_LT(faintest, 0.03f);
  }
}

}  // namespace
}  // namespace kestrabo::test
