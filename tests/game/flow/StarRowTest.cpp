/*
 * Drives the row of four stars through its start-up, the pop of the next star, the switching off
 * of all stars and the steps between two levels. Each test builds its own BannerFixture, writes
 * GameLevel and, where it matters, BonusFinished into the record, and then calls InitializeStars.
 * That call has to come before the routines, because they carry on from the stars it lit. Results
 * are read back from the lit flags, the star scales, the alpha of the row and the number of sounds
 * played.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "tests/game/flow/BannerFixture.h"

namespace kestrabo::test {
namespace {

TEST(StarRow, StartUpLightsTheNormalLevelsWonInThisCycleOrHidesTheRow) {
  // The expected count is the level's remainder by five: 8 and 123 both leave 3, so three stars
  // are lit. A remainder of 4, as for 4 and 9, hides the row. Level 6 leaves 1, but its
  // BonusFinished flag hides the row instead.
  const struct {
    int level;
    bool bonusFinished;
    int lit;  // -1: hidden
  } cases[] = {{0, false, 0}, {1, false, 1}, {2, false, 2},  {3, false, 3}, {4, false, -1},
               {5, false, 0}, {8, false, 3}, {9, false, -1}, {6, true, -1}, {123, false, 3}};
  for (const auto& c : cases) {
    BannerFixture f;
    // What an earlier run of the row left behind counts for nothing.
    for (UIStar* s : f.stars().myStarList) s->StarActivated = true;
    f.record().GameLevel = c.level;
    f.record().BonusFinished = c.bonusFinished;
    f.stars().InitializeStars(*f.save);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(UIBonusLevel::StarsAtStart(c.level, c.bonusFinished), c.lit);
    EXPECT_EQ(f.stars().HoldersCanvasGroup->alpha, c.lit < 0 ? 0.0f : 1.0f);
    // A hidden row must have its stars out as well, so -1 is checked as no star lit.
    const int lit = c.lit < 0 ? 0 : c.lit;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(f.Lit()[size_t(i)], i < lit) << "star " << i;
      EXPECT_EQ(f.LitScales()[size_t(i)], i < lit ? 1.0f : 0.0f) << "star " << i;
    }
    // Stars restored at start-up stand at full scale without a pop, so they make no sound.
    EXPECT_EQ(f.Played("star"), 0);
  }
}

TEST(StarRow, TheNextStarPopsInWithItsSoundAndAFullRowStaysAsItIs) {
  BannerFixture f;
  // Three stars are lit at level 3, which leaves index 3 as the one to pop.
  f.record().GameLevel = 3;
  f.stars().InitializeStars(*f.save);
  bool litBeforeItsPop = false;
  ASSERT_TRUE(f.RunToEnd(f.stars(), f.stars().ActivateNextStar(),
                         [&] { litBeforeItsPop |= f.Lit()[3] && f.LitScales()[3] < 1.0f; }));
  EXPECT_FALSE(litBeforeItsPop) << "a star counts as lit once its pop has ended";
  EXPECT_EQ(f.Lit(), std::vector<bool>(4, true));
  EXPECT_EQ(f.LitScales(), std::vector<float>(4, 1.0f));
  EXPECT_EQ(f.Played("star"), 1);

  // With no star left to light the routine may take one frame at most; the 1e-9 absorbs rounding
  // in the clock.
  const double before = f.rt.time().time;
  ASSERT_TRUE(f.RunToEnd(f.stars(), f.stars().ActivateNextStar()));
  EXPECT_LE(f.rt.time().time - before, 1.0 / 60.0 + 1e-9);
  EXPECT_EQ(f.Lit(), std::vector<bool>(4, true));
  EXPECT_EQ(f.LitScales(), std::vector<float>(4, 1.0f));
  EXPECT_EQ(f.Played("star"), 1) << "no sound";
}

TEST(StarRow, AllStarsGoOutOneByOneATenthOfASecondApartThenTheRowFades) {
  BannerFixture f;
  f.record().GameLevel = 3;
  f.stars().InitializeStars(*f.save);
  ASSERT_TRUE(f.RunToEnd(f.stars(), f.stars().ActivateNextStar()));
  const int soundsBefore = f.Played("star");
  std::vector<double> outAt(4, -1.0);
  const double start = f.rt.time().time;
  bool done = false;
  f.stars().StartRoutine(Tracked(f.stars().DeactivateAllStart(), done));
  // Keeps the first time at which each star is seen out; -1 marks a star that is still lit.
  auto note = [&] {
    for (size_t i = 0; i < 4; ++i)
      if (outAt[i] < 0.0 && !f.Lit()[i]) outAt[i] = f.rt.time().time - start;
  };
  // Sampled before the first step too, so that a star going out as the routine starts is not
  // recorded a frame late.
  note();
  for (int i = 0; i < 120 && !done; ++i) {
    f.rt.Step();
    note();
  }
  ASSERT_TRUE(done);
  // The stars are due at 0, 0.1, 0.2 and 0.3 s. Sampling happens only between steps, hence the
  // tolerance of one frame.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(outAt[i], 0.1 * double(i), 1.0 / 60.0 + 1e-6) << "star " << i;
  EXPECT_EQ(f.Played("star") - soundsBefore, 4);
  EXPECT_EQ(f.Played("slide"), 1);
  EXPECT_EQ(f.stars().HoldersCanvasGroup->alpha, 0.0f);
  EXPECT_EQ(f.LitScales(), std::vector<float>(4, 0.0f));
  // After the special level the empty row comes back.
  ASSERT_TRUE(f.RunToEnd(f.stars(), f.stars().ActivateHolders()));
  EXPECT_EQ(f.stars().HoldersCanvasGroup->alpha, 1.0f);
  EXPECT_EQ(f.Lit(), std::vector<bool>(4, false));
}

// Between levels, by the kind just closed and whether a normal one follows.
TEST(StarRow, TheStepsBetweenLevelsFollowTheKindClosedAndTheKindNext) {
  // InitializeStars starts these cases with one star, three stars and, twice, a hidden row. The
  // last two differ only in nextNormal, so that flag alone decides whether the row returns.
  const struct {
    int levelClosed;  // GameLevel when that level was made
    bool bonusFinished;
    bool nextNormal;
    std::vector<bool> lit;
    float rowAlpha;
  } cases[] = {
      {1, false, true, {true, true, false, false}, 1.0f},     // next star
      {3, false, false, {false, false, false, false}, 0.0f},  // next star, then all out
      {4, false, true, {false, false, false, false}, 1.0f},   // the row comes back
      {4, false, false, {false, false, false, false}, 0.0f},  // a bird season follows: still hidden
  };
  for (const auto& c : cases) {
    BannerFixture f;
    f.record().GameLevel = c.levelClosed;
    f.record().BonusFinished = c.bonusFinished;
    f.stars().InitializeStars(*f.save);
    f.level->GenerateLevel();
    SCOPED_TRACE(c.levelClosed);
    // Whatever panel the level showed goes.
    f.banner().PanelCountDown->SetLocalScale(engine::Vector3(1.0f));
    f.banner().PanelBonusText->SetLocalScale(engine::Vector3(1.0f));
    ASSERT_TRUE(f.RunToEnd(*f.level, f.level->UpdateStartUI(c.nextNormal)));
    EXPECT_EQ(f.Lit(), c.lit);
    EXPECT_EQ(f.stars().HoldersCanvasGroup->alpha, c.rowAlpha);
    // Both panels were set to full scale above, so a zero here shows that the step between levels
    // shrank them.
    EXPECT_EQ(f.banner().PanelCountDown->localScale().x, 0.0f);
    EXPECT_EQ(f.banner().PanelBonusText->localScale().x, 0.0f);
  }
}

}  // namespace
}  // namespace kestrabo::test
