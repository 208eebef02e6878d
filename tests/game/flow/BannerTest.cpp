/*
 * Checks the level banner: its colours, its countdown clock, and the phrases on the ribbon and the
 * panel under it. Tests of moving parts build a BannerFixture, start a change or a routine and
 * step frames at 60 to the second before they look at the result. Faded colours are compared with
 * Near(), as a fade ends within rounding of its target. FormatTime(), SharesAWord() and
 * TextScroller need no scene and are called directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigLoader.h"
#include "game/hud/TextScroller.h"
#include "tests/game/flow/BannerFixture.h"

namespace kestrabo::test {
namespace {

TEST(BannerClock, ShowsTruncatedMinutesAndSecondsInTwoDigits) {
  // Fractions are cut, not rounded: 75.9 s is one minute and 15.9 s, shown as 01:15. Two digits
  // are the least, not the most, and there are no hours, so 6000 s shows as 100:00.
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
  // The panels are hidden by a scale of zero, the ribbon's text by an inactive object, so the two
  // need different checks.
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
  BannerColors before = c.Black;
  for (const auto& k : cases) {
    f.banner().ChangeBGColor(k.name, 1.0f);
    EXPECT_TRUE(Near(f.banner().TMPColorMain, before.main)) << static_cast<int>(k.name);
    EXPECT_TRUE(Near(f.banner().TMPColorCircle, before.circle)) << static_cast<int>(k.name);
    // 30 frames reach the middle of the one-second fade; the 36 after them bring the total to 1.1
    // s, past its end.
    f.StepSeconds(0.5);
    EXPECT_NE(f.banner().BGImageMAin->color, k.pair.main) << "still fading " << static_cast<int>(k.name);
    f.StepSeconds(0.6);
    EXPECT_TRUE(Near(f.banner().BGImageMAin->color, k.pair.main)) << static_cast<int>(k.name);
    EXPECT_TRUE(Near(f.banner().BGImageCircle->color, k.pair.circle)) << static_cast<int>(k.name);
    before = k.pair;
  }
  // A change half way through another takes over from it.
  f.banner().ChangeBGColor(BGColors::Blue, 1.0f);
  f.StepSeconds(0.3);
  f.banner().ChangeBGColor(BGColors::Pink, 1.0f);
  f.StepSeconds(1.1);
  EXPECT_TRUE(Near(f.banner().BGImageMAin->color, c.Special.main));
  // Outside the names: only the remembering.
  f.banner().ChangeBGColor(static_cast<BGColors>(9), 1.0f);
  // The image keeps its pink, while TMPColorMain takes over the pink that was showing.
  f.StepSeconds(1.1);
  EXPECT_TRUE(Near(f.banner().BGImageMAin->color, c.Special.main));
  EXPECT_TRUE(Near(f.banner().TMPColorMain, c.Special.main));
}

// The time trial's clock counts the level's timer down to exactly zero,
// turning red and blinking through the last half minute only.
TEST(BannerClock, CountsDownToZeroTurningRedAndBlinkingInTheLastHalfMinute) {
  BannerFixture f;
  // The kind is drawn at random, so seeds are tried until a time trial comes. The loop ends on
  // nothing else and needs a GameLevel at which that kind can be drawn.
  f.record().GameLevel = 4;
  for (uint32_t seed = 0;; ++seed) {
    f.rt.random().InitState(seed);
    f.level->GenerateLevel();
    if (f.settings().levelType == LevelType::TimeTrial) break;
  }
  UILevelText& b = f.banner();
  // One second lies before the 30 s mark, about 60 frames in which neither blink nor red may show.
  f.settings().LevelTimer = 31.0f;
  b.TimerText->color = engine::Color::White();
  float minBefore30 = 1.0f, minAfter = 1.0f;
  bool redBefore30 = false;
  bool done = false;
  f.level->StartRoutine(Tracked(f.level->CountDownTimer(), done));
  // 40 s of frames leave room for the 31 s countdown but stop the wait if the routine does not
  // end.
  for (int i = 0; i < 60 * 40 && !done; ++i) {
    f.rt.Step();
    const float left = f.settings().LevelTimer;
    const float alpha = b.TimerBlink->alpha;
    if (left > 30.0f) {
      minBefore30 = std::min(minBefore30, alpha);
      redBefore30 |= b.TimerText->color != engine::Color::White();
      EXPECT_EQ(b.TimerText->text, UILevelText::FormatTime(left));
    } else if (left > 0.0f) {
      minAfter = std::min(minAfter, alpha);
    }
  }
  ASSERT_TRUE(done);
  // Exact, not near: the last frame's step may reach past zero, so the timer has to be cut off
  // there.
  EXPECT_EQ(f.settings().LevelTimer, 0.0f);
  EXPECT_EQ(b.TimerText->text, "00:00");
  EXPECT_EQ(minBefore30, 1.0f);
  EXPECT_FALSE(redBefore30);
  EXPECT_LT(minAfter, 0.05f) << "fades out fully once every two seconds";
  EXPECT_EQ(b.TimerBlink->alpha, 1.0f) << "zero stays readable";
  EXPECT_TRUE(Near(b.TimerText->color, UILevelText::kTimerRed)) << "red, over a second, from 30 s on";
}

TEST(BannerText, GlidesInRestsAndGlidesOutWithoutLeavingItsRibbon) {
  TextScroller s;
  s.travel = 100.0f;
  s.glideTime = 0.5f;
  s.restTime = 2.0f;
  const struct {
    float t, offset, opacity;
  } cases[] = {{0.0f, 100.0f, 0.0f}, {0.5f, 0.0f, 1.0f}, {1.5f, 0.0f, 1.0f}, {2.5f, 0.0f, 1.0f}, {3.0f, -100.0f, 0.0f}};
  // The glide in lasts until 0.5 s, the rest until 2.5 s and the glide out until 3.0 s. The offset
  // runs from 100 through 0 to -100, so the text enters and leaves on opposite sides.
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
  // A short phrase after a long one must get the full size of 58 back, so the shrunken size may
  // not carry over.
  f.banner().SetPrimaryText("SHORT");
  f.rt.Step();
  EXPECT_EQ(text.fontSize, 58.0f);
}

// The ribbon never says what the panel under it says: a phrase that shares
// a word with the panel's text is never drawn, and a list with nothing else
// leaves the ribbon without words.
TEST(BannerText, TheRibbonNeverRepeatsThePanelsWords) {
  BannerConfig config;
  // AIM TRUE alone is left: the first phrase is the panel's own text, and the last shares GUN with
  // it in spite of its case.
  config.LimitedShotsPhrases = {"ONE GUN FUN", "AIM TRUE", "gun play"};
  // BIRDS! stays allowed, because words are compared whole and BIRDS is not BIRD.
  config.BirdSeasonPhrases = {"BIRD SEASON", "FEATHERS FLY", "BIRDS!"};
  BannerFixture f(config);
  UILevelText& b = f.banner();
  const struct {
    LevelType kind;
    const char* panel;
    std::vector<std::string> allowed;
  } cases[] = {{LevelType::LimitedShots, "ONE GUN FUN", {"AIM TRUE"}},
               {LevelType::BirdSeason, "BIRD SEASON", {"FEATHERS FLY", "BIRDS!"}}};
  for (const auto& c : cases) {
    std::set<std::string> drawn;
    // Many draws, so that a forbidden phrase would show up and both allowed bird phrases get their
    // chance. The set must match exactly.
    for (int i = 0; i < 40; ++i) {
      // Every frame until the panel stands: ribbon and panel are both up.
      ASSERT_TRUE(f.RunToEnd(b, b.TurnOnLevelText(c.kind), [&] {
        if (b.PanelBonusText->localScale().x <= 0.0f) return;
        EXPECT_EQ(b.SecondaryText->text, c.panel);
        EXPECT_FALSE(UILevelText::SharesAWord(b.MainText->text, b.SecondaryText->text)) << b.MainText->text;
      }));
      drawn.insert(b.MainText->text);
      ASSERT_TRUE(f.RunToEnd(b, b.TurnOffLevelText()));
    }
    EXPECT_EQ(drawn, std::set<std::string>(c.allowed.begin(), c.allowed.end())) << c.panel;
  }
  BannerFixture lonely;  // the design's one-phrase lists
  ASSERT_TRUE(lonely.RunToEnd(lonely.banner(), lonely.banner().TurnOnLevelText(LevelType::BirdSeason)));
  EXPECT_EQ(lonely.banner().MainText->text, "");
  EXPECT_EQ(lonely.banner().SecondaryText->text, "BIRD SEASON");
}

// The shipped lists give each special ribbon phrases apart from its panel,
// short enough to keep the ribbon's letter size.
TEST(BannerText, TheShippedSpecialListsHavePhrasesApartFromTheirPanels) {
  ConfigResult r = ConfigLoader::Load(KESTRABO_TEST_SHIPPED_CONFIG);
  ASSERT_TRUE(r) << r.error().ToString();
  const BannerConfig& b = r.config().banner;
  const struct {
    const std::vector<std::string>* phrases;
    const char* panel;
  } cases[] = {{&b.BirdSeasonPhrases, "BIRD SEASON"}, {&b.LimitedShotsPhrases, "ONE GUN FUN"}};
  for (const auto& c : cases) {
    int apart = 0;
    for (const std::string& p : *c.phrases) {
      // The bool adds 0 or 1. One phrase apart from the panel is enough; without it the ribbon
      // would stay empty.
      apart += !UILevelText::SharesAWord(p, c.panel);
      EXPECT_LE(p.size(), 14u) << p;
    }
    EXPECT_GE(apart, 1) << c.panel;
  }
}

TEST(BannerText, WordsAreComparedWholeAndWhateverTheirCase) {
  EXPECT_TRUE(UILevelText::SharesAWord("ONE GUN FUN", "gun play"));
  // Punctuation does not belong to a word: the last one matches BIRD, although the plural before
  // it does not.
  EXPECT_TRUE(UILevelText::SharesAWord("BIRD SEASON", "Birds, bird!"));
  EXPECT_FALSE(UILevelText::SharesAWord("BIRD SEASON", "BIRDS"));
  EXPECT_FALSE(UILevelText::SharesAWord("ONE GUN FUN", "FUNNY GUNS"));
  EXPECT_FALSE(UILevelText::SharesAWord("", "ONE GUN FUN"));
}

}  // namespace
}  // namespace kestrabo::test
