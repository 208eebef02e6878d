/*
 * Checks the level banner one part at a time: the clock's text, the ribbon's colour fades, the
 * countdown routine and the fitting of a phrase. BannerFixture builds the scene, and whatever
 * changes over time is read after frames have been stepped, with StepSeconds counting 60 frames to
 * a second. The text glide needs no scene, because TextScroller gives offset and opacity for
 * whatever time it is asked about.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/TextScroller.h"
#include "tests/game/flow/BannerFixture.h"

namespace kestrabo::test {
namespace {

TEST(BannerClock, ShowsTruncatedMinutesAndSecondsInTwoDigits) {
  // Seconds are cut off, not rounded: 75.9 is one minute and 15 seconds, with the 0.9 dropped. Two
  // digits are the least shown, so 6000 seconds keep all three digits of their 100 minutes.
  const struct {
    float seconds;
    const char* shown;
  } cases[] = {
      {75.9f, "01:15"},
      {0.0f, "00:00"},
      {59.99f, "00:59"},
      {60.0f, "01:00"},
      {0.4f, "00:00"},
      {605.0f, "10:05"},
      {6000.0f, "100:00"},
      // What a long last frame leaves below zero, or a broken timer, shows as zero.
      {-1.5f, "00:00"},
      {std::numeric_limits<float>::quiet_NaN(), "00:00"},
  };
  for (const auto& c : cases) EXPECT_EQ(UILevelText::FormatTime(c.seconds), c.shown) << c.seconds;
  BannerFixture f;
  f.banner().DisplayTime(75.9f);
  EXPECT_EQ(f.banner().TimerText->text, "01:15");
}

TEST(Banner, StartsBlackWithItsTextAndPanelsHidden) {
  BannerFixture f;
  const BannerConfig c;
  EXPECT_TRUE(Near(f.banner().BGImageMAin->color, c.Black.main));
  EXPECT_TRUE(Near(f.banner().BGImageCircle->color, c.Black.circle));
  EXPECT_FALSE(f.banner().ScrolableTextGO->activeSelf());
  EXPECT_EQ(f.banner().PanelCountDown->localScale(), engine::Vector3(0.0f));
  EXPECT_EQ(f.banner().PanelBonusText->localScale(), engine::Vector3(0.0f));
}

TEST(Banner, EachColourNameFadesToItsPairAndRemembersThePairBefore) {
  BannerFixture f;
  const BannerConfig c;
  const struct {
    BGColors name;
    BannerColors pair;
  } cases[] = {{BGColors::Violet, c.Normal},
               {BGColors::Blue, c.Test},
               {BGColors::Green, c.Bonus},
               {BGColors::Pink, c.Special},
               {BGColors::Black, c.Black}};
  // The banner starts black, so black is what the first change has to remember. After that, each
  // pair faded to is the one the next change must report.
  BannerColors before = c.Black;
  for (const auto& k : cases) {
    f.banner().ChangeBGColor(k.name, 1.0f);
    // Read before a frame is stepped, since the old pair has to be stored by the call itself and
    // not by the fade.
    EXPECT_TRUE(Near(f.banner().TMPColorMain, before.main)) << static_cast<int>(k.name);
    EXPECT_TRUE(Near(f.banner().TMPColorCircle, before.circle)) << static_cast<int>(k.name);
    // Half a second is the middle of the one-second fade. The 0.6 after it brings the total to
    // 1.1, a few frames past the end.
    f.StepSeconds(0.5);
    EXPECT_NE(f.banner().BGImageMAin->color, k.pair.main) << "still fading " << static_cast<int>(k.name);
    f.StepSeconds(0.6);
    EXPECT_TRUE(Near(f.banner().BGImageMAin->color, k.pair.main)) << static_cast<int>(k.name);
    EXPECT_TRUE(Near(f.banner().BGImageCircle->color, k.pair.circle)) << static_cast<int>(k.name);
    before = k.pair;
  }
  // A change half way through another takes over from it.
  f.banner().ChangeBGColor(BGColors::Blue, 1.0f);
  // Left alone, the blue fade would end 0.7 seconds into the pink one. Waiting 1.1 seconds shows
  // that it neither stops the pink nor paints over it.
  f.StepSeconds(0.3);
  f.banner().ChangeBGColor(BGColors::Pink, 1.0f);
  f.StepSeconds(1.1);
  EXPECT_TRUE(Near(f.banner().BGImageMAin->color, c.Special.main));
  // Outside the names: only the remembering.
  f.banner().ChangeBGColor(static_cast<BGColors>(9), 1.0f);
  f.StepSeconds(1.1);
  EXPECT_TRUE(Near(f.banner().BGImageMAin->color, c.Special.main));
  EXPECT_TRUE(Near(f.banner().TMPColorMain, c.Special.main));
}

// The time trial's clock counts the level's timer down to exactly zero,
// turning red and blinking through the last half minute only.
TEST(BannerClock, CountsDownToZeroTurningRedAndBlinkingInTheLastHalfMinute) {
  BannerFixture f;
  f.record().GameLevel = 4;
  // Level 4 draws its special kind at random, so seeds are tried in turn until the draw is a time
  // trial.
  for (uint32_t seed = 0;; ++seed) {
    f.rt.random().InitState(seed);
    f.level->GenerateLevel();
    if (f.settings().levelType == LevelType::TimeTrial) break;
  }
  UILevelText& b = f.banner();
  // One second above the half-minute mark gives about 60 frames in which the clock must stay white
  // and steady.
  f.settings().LevelTimer = 31.0f;
  b.TimerText->color = engine::Color::White();
  float minBefore30 = 1.0f, minAfter = 1.0f;
  bool redBefore30 = false;
  bool done = false;
  f.level->StartRoutine(Tracked(f.level->CountDownTimer(), done));
  for (int i = 0; i < 60 * 40 && !done; ++i) {
    f.rt.Step();
    const float left = f.settings().LevelTimer;
    const float alpha = b.TimerBlink->alpha;
    // The frame that reaches zero belongs to neither branch, because the blink is back at full
    // alpha there. The checks after the loop cover it.
    if (left > 30.0f) {
      minBefore30 = std::min(minBefore30, alpha);
      redBefore30 |= b.TimerText->color != engine::Color::White();
      EXPECT_EQ(b.TimerText->text, UILevelText::FormatTime(left));
    } else if (left > 0.0f) {
      minAfter = std::min(minAfter, alpha);
    }
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(f.settings().LevelTimer, 0.0f);
  EXPECT_EQ(b.TimerText->text, "00:00");
  EXPECT_EQ(minBefore30, 1.0f);
  EXPECT_FALSE(redBefore30);
  // Frames only sample the blink and may miss its exact lowest point, hence a small bound and not
  // zero.
  EXPECT_LT(minAfter, 0.05f) << "fades out fully once every two seconds";
  EXPECT_EQ(b.TimerBlink->alpha, 1.0f) << "zero stays readable";
  EXPECT_GT(b.TimerText->color.r, 0.9f);
  EXPECT_LT(b.TimerText->color.g, 0.3f);
}

TEST(BannerText, GlidesInRestsAndGlidesOutWithoutLeavingItsRibbon) {
  // The whole run lasts 3 seconds: in until 0.5, at rest until 2.5, then out on the other side.
  TextScroller s;
  s.travel = 100.0f;
  s.glideTime = 0.5f;
  s.restTime = 2.0f;
  const struct {
    float t, offset, opacity;
  } cases[] = {{0.0f, 100.0f, 0.0f}, {0.5f, 0.0f, 1.0f}, {1.5f, 0.0f, 1.0f}, {2.5f, 0.0f, 1.0f}, {3.0f, -100.0f, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(s.OffsetAt(c.t), c.offset, 1e-3f) << c.t;
    EXPECT_NEAR(s.OpacityAt(c.t), c.opacity, 1e-3f) << c.t;
  }
  for (float t = 0.0f; t <= 3.0f; t += 0.05f) EXPECT_LE(std::fabs(s.OffsetAt(t)), 100.0f) << t;
}

TEST(BannerText, ALongPhraseIsSetSmallerToFitRatherThanWrapped) {
  BannerConfig config;
  config.LimitedShotsPhrases = {"A PHRASE FAR TOO LONG FOR THE RIBBON OF THE BANNER"};
  BannerFixture f(config);
  f.banner().ScrolableTextGO->SetActive(true);
  f.banner().SetPrimaryText(config.LimitedShotsPhrases.front());
  f.rt.Step();
  engine::Text& text = *f.banner().MainText;
  const float room = text.GetComponent<engine::RectTransform>()->rect().width;
  EXPECT_LE(text.preferredWidth(), room + 1.0f);
  EXPECT_LT(text.fontSize, 58.0f);
  // A short phrase must bring back the full size, so the shrinking for the long one may not stick.
  f.banner().SetPrimaryText("SHORT");
  f.rt.Step();
  EXPECT_EQ(text.fontSize, 58.0f);
}

}  // namespace
}  // namespace kestrabo::test
