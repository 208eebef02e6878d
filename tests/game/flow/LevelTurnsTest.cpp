// What the player has in hand and on the gun row as one level gives way to
// the next: a normal level after a normal one keeps the gun in hand; a
// special level takes the guns a bird lent away, a bird season leaves them
// and builds no model; the normal level after them starts with the ball,
// every owned gun on the row again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/ProjCounter.h"
#include "tests/game/flow/LoopFixture.h"

namespace kestrabo {
namespace {

using LT = LevelType;

// The level on screen is of this kind and waits for a shot.
bool StandsAs(const test::LoopFixture& f, LT kind) {
  return f.level->ThisLevelSettings && f.level->ThisLevelSettings->levelType == kind && f.shooting->AwaitingShot &&
         f.hud.aimPanel->localScale().x >= 1.0f;
}

void Own(test::LoopFixture& f, ProjectileType kind, ProjectileType lentPartner, int shots) {
  f.save->EnableConcreteGun(f.hud.Gun(kind), f.hud.Gun(lentPartner));
  f.save->ProjectilePowerupActivate(kind, shots);
}

bool Shown(const UIPowerUpShower& gun) {
  return gun.transform().localScale().x > 0.0f;
}

TEST(LevelTurns, ANormalLevelAfterANormalOneKeepsTheGunInHand) {
  test::LoopFixture f({.startLevel = 2});
  f.bot->policy = [](LT) { return test::LoopBot::Aim::Nowhere; };
  ASSERT_TRUE(f.StepUntil([&] { return StandsAs(f, LT::Normal); }, 60 * 10));
  UIPowerUpShower& explosive = *f.hud.Gun(ProjectileType::Explosive);
  Own(f, ProjectileType::Explosive, ProjectileType::ExplosiveTMP, 200);
  f.shooting->SwitchGun(&explosive);
  f.bot->policy = [](LT) { return test::LoopBot::Aim::AtTheModel; };
  ASSERT_TRUE(f.PlayLevels(1));
  ASSERT_TRUE(f.StepUntil([&] { return f.record().GameLevel == 3 && StandsAs(f, LT::Normal); }, 60 * 20));
  EXPECT_EQ(f.shooting->CurProjectileType, &explosive);
  EXPECT_TRUE(Shown(explosive));
  EXPECT_TRUE(Shown(*f.hud.Gun(ProjectileType::Normal)));
}

// From the last normal level of a cycle through the special level and its
// bird season to the normal level after; false when the seed's special
// level was lost (no bird season then), so another seed is tried.
bool PlayTheCycle(uint32_t seed, LT& special) {
  SCOPED_TRACE(seed);
  test::LoopFixture f({.startLevel = 3, .seed = seed});
  UIPowerUpShower& ball = *f.hud.Gun(ProjectileType::Normal);
  UIPowerUpShower& explosive = *f.hud.Gun(ProjectileType::Explosive);
  UIPowerUpShower& lentShotGun = *f.hud.Gun(ProjectileType::ShotGunTMP);
  UIPowerUpShower& lentGranade = *f.hud.Gun(ProjectileType::GranadeTMP);
  f.bot->policy = [](LT) { return test::LoopBot::Aim::Nowhere; };
  EXPECT_TRUE(f.StepUntil([&] { return StandsAs(f, LT::Normal); }, 60 * 10));
  // An owned gun in hand and a gun a bird lent.
  Own(f, ProjectileType::Explosive, ProjectileType::ExplosiveTMP, 200);
  f.shooting->SwitchGun(&explosive);
  f.save->ProjectilePowerupActivate(ProjectileType::ShotGunTMP, 3);
  f.runtime.Step();
  EXPECT_TRUE(Shown(lentShotGun));
  f.bot->policy = [](LT) { return test::LoopBot::Aim::AtTheModel; };

  EXPECT_TRUE(f.StepUntil(
      [&] {
        const LT kind = f.level->ThisLevelSettings ? f.level->ThisLevelSettings->levelType : LT::NONE;
        return (kind == LT::TimeTrial || kind == LT::LimitedShots) && StandsAs(f, kind);
      },
      60 * 60 * 4));
  special = f.level->ThisLevelSettings->levelType;
  SCOPED_TRACE(static_cast<int>(special));
  EXPECT_EQ(lentShotGun.projCounter->Count, 0) << "the special level takes the lent gun back";
  EXPECT_FALSE(lentShotGun.projCounter->Activated);
  EXPECT_FALSE(Shown(lentShotGun));
  // A bird lends a gun during the special level.
  f.save->ProjectilePowerupActivate(ProjectileType::GranadeTMP, 5);

  const size_t playedBefore = f.game->PlayedLevels.size();
  if (!f.StepUntil([&] { return f.game->PlayedLevels.size() > playedBefore; }, 60 * 60 * 4)) return false;
  if (!f.game->PlayedLevels.back().finished) return false;
  EXPECT_TRUE(f.StepUntil([&] { return StandsAs(f, LT::BirdSeason); }, 60 * 30));
  EXPECT_EQ(lentGranade.projCounter->Count, 5) << "a bird season leaves the lent gun";
  EXPECT_TRUE(lentGranade.projCounter->Activated);
  EXPECT_EQ(f.models->CurrentModelVoxelsCount, 0) << "a bird season builds no model";
  int standing = 0;
  for (int i = 0; i < f.models->ModelVoxelsParent->childCount(); ++i)
    standing += f.models->ModelVoxelsParent->GetChild(i)->gameObject().activeInHierarchy();
  EXPECT_EQ(standing, 0);

  EXPECT_TRUE(f.StepUntil([&] { return f.game->PlayedLevels.size() > playedBefore + 1 && StandsAs(f, LT::Normal); },
                          60 * 60 * 4));
  EXPECT_EQ(f.shooting->CurProjectileType, &ball) << "a new run of normal levels starts with the ball";
  EXPECT_TRUE(Shown(ball));
  EXPECT_TRUE(Shown(explosive)) << "every owned gun is on the row again";
  EXPECT_FALSE(Shown(*f.hud.Gun(ProjectileType::ShotGunMain))) << "the bird season's gun has gone";
  return true;
}

TEST(LevelTurns, SpecialLevelsTakeLentGunsBackBirdSeasonsLeaveThemAndNormalLevelsStartWithTheBall) {
  bool timeTrial = false, limitedShots = false;
  for (uint32_t seed = 7; seed < 24 && !(timeTrial && limitedShots); ++seed) {
    LT special = LT::NONE;
    const bool played = PlayTheCycle(seed, special);
    if (HasFailure()) return;
    if (!played) continue;
    timeTrial |= special == LT::TimeTrial;
    limitedShots |= special == LT::LimitedShots;
  }
  EXPECT_TRUE(timeTrial);
  EXPECT_TRUE(limitedShots);
}

}  // namespace
}  // namespace kestrabo
