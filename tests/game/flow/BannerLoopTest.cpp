// The banner and the star row through the real game loop, from start-up
// at the last normal level of a cycle through the special level, its bird
// season and the normal level after.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/UIBonusLevel.h"
#include "game/hud/UILevelText.h"
#include "game/hud/UIStar.h"
#include "tests/game/flow/BannerFixture.h"
#include "tests/game/flow/LoopFixture.h"

namespace kestrabo::test {
namespace {

std::vector<bool> Lit(const UIBonusLevel& stars) {
  std::vector<bool> lit;
  for (UIStar* s : stars.myStarList) lit.push_back(s->StarActivated);
  return lit;
}

// Plays from the last normal level of a cycle to the normal level after
// the bird season; returns the special kind the cycle drew.
LevelType PlayTheCycle(uint32_t seed) {
  SCOPED_TRACE(seed);
  LoopFixture f({.startLevel = 3, .seed = seed, .banner = true});
  UIBonusLevel& stars = *f.level->myBonusStarCouterUI;
  UILevelText& banner = *f.level->SpecialLevelTextObject;
  const BannerConfig colours;
  f.runtime.Step();
  EXPECT_EQ(Lit(stars), (std::vector<bool>{true, true, true, false})) << "three won in this cycle";
  EXPECT_EQ(stars.HoldersCanvasGroup->alpha, 1.0f);

  // Watch every frame until the normal level after the bird season stands.
  std::vector<double> outAt;  // when each star went out after the fourth lit
  bool fourLit = false, specialSeen = false, birdSeen = false;
  std::vector<bool> before = Lit(stars);
  const bool played = f.StepUntil(
      [&] {
        const std::vector<bool> now = Lit(stars);
        // The fourth lights in the very frame the first goes out again.
        fourLit |= now[3];
        for (size_t i = 0; i < 4; ++i)
          if (fourLit && before[i] && !now[i]) outAt.push_back(f.runtime.time().time);
        before = now;
        const LevelSettins* s = f.level->ThisLevelSettings.get();
        // Once a special kind's panel stands, its ribbon has its colours.
        if (s && s->levelType == LevelType::TimeTrial && banner.PanelCountDown->localScale().x == 1.0f &&
            !specialSeen) {
          specialSeen = true;
          EXPECT_TRUE(Near(banner.BGImageMAin->color, colours.Test.main));
          EXPECT_EQ(banner.PanelBonusText->localScale().x, 0.0f);
          EXPECT_EQ(stars.HoldersCanvasGroup->alpha, 0.0f);
          EXPECT_EQ(banner.MainText->text, "COUNTDOWN RUN");
        }
        if (s && s->levelType == LevelType::LimitedShots && banner.PanelBonusText->localScale().x == 1.0f &&
            !specialSeen) {
          specialSeen = true;
          EXPECT_TRUE(Near(banner.BGImageMAin->color, colours.Special.main));
          EXPECT_EQ(banner.SecondaryText->text, "ONE GUN FUN");
          EXPECT_FALSE(UILevelText::SharesAWord(banner.MainText->text, banner.SecondaryText->text))
              << banner.MainText->text;
          EXPECT_EQ(banner.PanelCountDown->localScale().x, 0.0f);
          EXPECT_EQ(stars.HoldersCanvasGroup->alpha, 0.0f);
        }
        if (s && s->levelType == LevelType::BirdSeason && banner.PanelBonusText->localScale().x == 1.0f && !birdSeen) {
          birdSeen = true;
          EXPECT_TRUE(Near(banner.BGImageMAin->color, colours.Black.main));
          EXPECT_EQ(banner.SecondaryText->text, "BIRD SEASON");
          // The default list has only the panel's words: the ribbon keeps quiet.
          EXPECT_EQ(banner.MainText->text, "");
        }
        return f.game->PlayedLevels.size() >= 3 && s && s->levelType == LevelType::Normal &&
               f.level->ShootingManager->EndingPieceCount > 0;
      },
      60 * 60 * 12);
  EXPECT_TRUE(played);
  if (!played || f.game->PlayedLevels.size() != 3u) return LevelType::NONE;
  EXPECT_TRUE(f.game->PlayedLevels[0].finished);
  EXPECT_TRUE(f.game->PlayedLevels[1].finished);
  EXPECT_TRUE(fourLit) << "winning the fourth normal level lights the fourth star";
  EXPECT_EQ(outAt.size(), 4u);
  for (size_t i = 1; i < outAt.size(); ++i) EXPECT_NEAR(outAt[i] - outAt[i - 1], 0.1, 1.0 / 60.0 + 1e-6) << i;
  EXPECT_TRUE(specialSeen);
  EXPECT_TRUE(birdSeen);
  // A normal level again: no ribbon, the empty row back and no panel.
  f.StepUntil([] { return false; }, 70);
  EXPECT_FALSE(banner.ScrolableTextGO->activeSelf());
  EXPECT_EQ(stars.HoldersCanvasGroup->alpha, 1.0f);
  EXPECT_EQ(Lit(stars), std::vector<bool>(4, false));
  EXPECT_EQ(banner.PanelCountDown->localScale().x, 0.0f);
  EXPECT_EQ(banner.PanelBonusText->localScale().x, 0.0f);
  return f.game->PlayedLevels[1].levelType;
}

TEST(BannerLoop, StarsCountTheCycleAndEachKindShowsItsColoursAndPanel) {
  // Seeds in turn until the cycle has drawn both special kinds.
  bool timeTrial = false, limitedShots = false;
  for (uint32_t seed = 7; seed < 20 && !(timeTrial && limitedShots); ++seed) {
    const LevelType special = PlayTheCycle(seed);
    timeTrial |= special == LevelType::TimeTrial;
    limitedShots |= special == LevelType::LimitedShots;
    if (HasFailure()) return;
  }
  EXPECT_TRUE(timeTrial);
  EXPECT_TRUE(limitedShots);
}

}  // namespace
}  // namespace kestrabo::test
