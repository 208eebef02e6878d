/*
 * Checks which kind of level GenerateLevel makes from the level number and the bonus flag in the
 * progress record. The tests write the record, generate, then read the level's settings and the
 * guns' counters, which generation also changes.
 */
#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "tests/game/flow/LevelFixture.h"

namespace kestrabo {
namespace {

using LT = LevelType;
using PT = ProjectileType;

struct Cycle : ::testing::Test, test::LevelFixture {};

// Four normal levels, then a time trial or a limited-shots level; a bird
// season comes instead of a normal level when a special level was won.
TEST_F(Cycle, TheKindFollowsTheLevelNumberAndTheBonusFlag) {
  for (bool bonus : {false, true}) {
    for (int n = 0; n <= 14; ++n) {
      SCOPED_TRACE(testing::Message() << "GameLevel " << n << (bonus ? " after a won special level" : ""));
      record().GameLevel = n;
      record().BonusFinished = bonus;
      // Asked before generating, because making a bird season clears the flag this answer depends
      // on.
      const bool normalNext = level->IsNextLevelNormal();
      // Without the key, the check at the end of the round proves that this very generation saved.
      rt.prefs().DeleteKey(save->SaveableDataKey);

      level->GenerateLevel();
      const LT kind = settings().levelType;
      // Levels 4, 9 and 14 are special, whatever the flag says.
      if (n % 5 == 4) {
        EXPECT_TRUE(kind == LT::TimeTrial || kind == LT::LimitedShots);
        EXPECT_EQ(record().BonusFinished, bonus) << "a special level leaves the flag alone";
        EXPECT_EQ(settings().gunsLEvelType, GunsLevelType::OnlyOneActivsatedGun);
      } else if (bonus) {
        EXPECT_EQ(kind, LT::BirdSeason);
        EXPECT_FALSE(record().BonusFinished) << "making the bird season uses the flag up";
        EXPECT_EQ(settings().SpecialLevelGun, Gun(PT::ShotGunMain));
      } else {
        EXPECT_EQ(kind, LT::Normal);
        EXPECT_EQ(settings().SpecialLevelGun, nullptr);
        EXPECT_EQ(settings().gunsLEvelType, GunsLevelType::AllGunsAllowed);
      }
      EXPECT_EQ(normalNext, kind == LT::Normal) << "IsNextLevelNormal foretells the generation";
      EXPECT_TRUE(rt.prefs().HasKey(save->SaveableDataKey)) << "every generation saves";
    }
  }
}

TEST_F(Cycle, SpecialLevelsAreTimeTrialsAndLimitedShotsAboutHalfEach) {
  int trials = 0;
  for (int i = 0; i < 200; ++i) {
    record().GameLevel = 9;
    level->GenerateLevel();
    const LevelSettins& s = settings();
    if (s.levelType == LT::TimeTrial) ++trials;
    const PT gun = s.SpecialLevelGun->ProjType;
    EXPECT_TRUE(gun == PT::ExplosiveMain || gun == PT::GranadeMain || gun == PT::MachineGunMain);
  }
  // With even odds, 200 draws give about 100 time trials with a standard deviation near 7, so
  // these bounds lie more than five deviations out.
  EXPECT_GT(trials, 60);
  EXPECT_LT(trials, 140);
}

TEST_F(Cycle, ASpecialLevelStartsTheLentMachineGunAfresh) {
  UIPowerUpShower* lent = Gun(PT::MachineGunTMP);
  lent->projCounter->RemainTimeNorm = 0.6f;
  record().GameLevel = 3;
  // Level 3 is a normal one and leaves the lent gun's time alone; level 4 is special and resets
  // it.
  level->GenerateLevel();
  EXPECT_FLOAT_EQ(lent->projCounter->RemainTimeNorm, 0.6f);
  record().GameLevel = 4;
  level->GenerateLevel();
  EXPECT_FLOAT_EQ(lent->projCounter->RemainTimeNorm, 0.0f);
}

TEST(CycleShots, TheSpecialGunsShotsComeFromTheModelOfTheLevelNumber) {
  // Models of 1,000 and 2,375 voxels: the bird season at level 1 counts
  // the second one, though it never builds it.
  test::LevelFixture f({1000, 2375});
  f.record().GameLevel = 1;
  f.record().BonusFinished = true;
  f.level->GenerateLevel();
  EXPECT_EQ(f.settings().levelType, LT::BirdSeason);
  // 2,375 / 250 = 9.5 rounds to the even 10. The first model's 1,000 voxels would give 4, raised
  // to the floor of 6, so the result tells the two models apart.
  EXPECT_EQ(f.Gun(PT::ShotGunMain)->projCounter->Count, 10);
  EXPECT_EQ(f.level->ModelVoxelCount(0), 1000);
}

}  // namespace
}  // namespace kestrabo
