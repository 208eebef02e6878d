#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/economy/LevelSettins.h"
#include "game/economy/detail/RoundHalfToEven.h"
#include "tests/game/economy/GunFixture.h"

namespace kestrabo {
namespace {

using PT = ProjectileType;
using LT = LevelType;

TEST(RoundHalfToEven, HalvesGoToTheEvenNeighbour) {
  const std::pair<float, float> cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},    {3.5f, 4.0f},
                                           {14.5f, 14.0f}, {29.5f, 30.0f}, {2.4999f, 2.0f}, {2.5001f, 3.0f},
                                           {0.0f, 0.0f},   {7.0f, 7.0f}};
  for (auto [v, expected] : cases) EXPECT_EQ(detail::RoundHalfToEven(v), expected) << v;
}

// Shots of a level's gun: a = round(n/250), b = round(n/2000), halves to even.
TEST(LevelSettinsRules, ShotsFollowTheModelSize) {
  struct Case {
    PT gun;
    LT kind;
    int voxels;
    int shots;
  };
  const Case cases[] = {
      // n = 1,000: a = 4, b = round(0.5) = 0.
      {PT::ExplosiveMain, LT::LimitedShots, 1000, 6},
      {PT::GranadeMain, LT::LimitedShots, 1000, 8},
      {PT::MachineGunMain, LT::LimitedShots, 1000, 1},
      {PT::ShotGunMain, LT::BirdSeason, 1000, 6},
      // n = 625: a = round(2.5) = 2, raised to 6 (or 4 -> 6 for the grenade).
      {PT::ExplosiveMain, LT::LimitedShots, 625, 6},
      {PT::GranadeMain, LT::LimitedShots, 625, 6},
      // n = 875: a = round(3.5) = 4, so the grenade gets 8, not 6.
      {PT::GranadeMain, LT::LimitedShots, 875, 8},
      // Halves where it shows: 8.5 -> 8, 9.5 -> 10, 4.5 -> 4 (grenade 8).
      {PT::ExplosiveMain, LT::LimitedShots, 2125, 8},
      {PT::ShotGunMain, LT::BirdSeason, 2375, 10},
      {PT::GranadeMain, LT::LimitedShots, 1125, 8},
      // b: 2.5 -> 2, 3.5 -> 4.
      {PT::MachineGunMain, LT::LimitedShots, 5000, 2},
      {PT::MachineGunMain, LT::LimitedShots, 7000, 4},
      // Caps: 29.5 rounds up to 30; 14.5 rounds down to 14 (28 for the grenade).
      {PT::ExplosiveMain, LT::LimitedShots, 7374, 29},
      {PT::ExplosiveMain, LT::LimitedShots, 7375, 30},
      {PT::ShotGunMain, LT::LimitedShots, 60000, 30},
      {PT::GranadeMain, LT::LimitedShots, 3625, 28},
      {PT::GranadeMain, LT::LimitedShots, 3626, 30},
      {PT::MachineGunMain, LT::LimitedShots, 9000, 4},
      {PT::MachineGunMain, LT::LimitedShots, 9001, 5},
      {PT::MachineGunMain, LT::LimitedShots, 60000, 5},
      // Tiny models still get the floor.
      {PT::ExplosiveMain, LT::LimitedShots, 1, 6},
      {PT::MachineGunMain, LT::LimitedShots, 0, 1},
      // A time trial is never short of shots; other kinds and guns get 10.
      {PT::ExplosiveMain, LT::TimeTrial, 1000, -1},
      {PT::MachineGunMain, LT::TimeTrial, 60000, -1},
      {PT::ExplosiveMain, LT::Normal, 1000, 10},
      {PT::Explosive, LT::LimitedShots, 1000, 10},
      {PT::Normal, LT::BirdSeason, 1000, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelSettins::HowManyAmmo(c.gun, c.kind, c.voxels), c.shots)
        << ToString(c.gun) << " n=" << c.voxels << " kind=" << static_cast<int>(c.kind);
}

// The countdown: min(round(n/500) x 0.1, 2) minutes, the machine gun
// min(max(1.5, round(n/2000)) x 0.1, 1) minutes.
TEST(LevelSettinsRules, TheCountdownFollowsTheModelSize) {
  struct Case {
    PT gun;
    LT kind;
    int voxels;
    float seconds;
  };
  const Case cases[] = {
      {PT::ExplosiveMain, LT::TimeTrial, 1000, 12.0f},
      {PT::MachineGunMain, LT::TimeTrial, 1000, 9.0f},
      {PT::GranadeMain, LT::TimeTrial, 625, 6.0f},       // 1.25 -> 1
      {PT::ShotGunMain, LT::TimeTrial, 875, 12.0f},      // 1.75 -> 2
      {PT::ExplosiveMain, LT::TimeTrial, 1250, 12.0f},   // 2.5 -> 2
      {PT::ExplosiveMain, LT::TimeTrial, 1750, 24.0f},   // 3.5 -> 4
      {PT::MachineGunMain, LT::TimeTrial, 5000, 12.0f},  // 2.5 -> 2
      {PT::MachineGunMain, LT::TimeTrial, 7000, 24.0f},  // 3.5 -> 4
      // Caps: 19.5 rounds to 20 (120 s); 9.5 rounds to 10 (60 s).
      {PT::GranadeMain, LT::TimeTrial, 9749, 114.0f},
      {PT::GranadeMain, LT::TimeTrial, 9750, 120.0f},
      {PT::ExplosiveMain, LT::TimeTrial, 60000, 120.0f},
      {PT::MachineGunMain, LT::TimeTrial, 18999, 54.0f},
      {PT::MachineGunMain, LT::TimeTrial, 19000, 60.0f},
      {PT::MachineGunMain, LT::TimeTrial, 60000, 60.0f},
      {PT::ExplosiveMain, LT::TimeTrial, 10, 6.0f},  // at least one step
      // Other kinds and guns: one step of 6 s.
      {PT::ExplosiveMain, LT::LimitedShots, 60000, 6.0f},
      {PT::ShotGunMain, LT::BirdSeason, 1000, 6.0f},
      {PT::Explosive, LT::TimeTrial, 60000, 6.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(LevelSettins::GetLevelTimer(c.gun, c.kind, c.voxels), c.seconds)
        << ToString(c.gun) << " n=" << c.voxels << " kind=" << static_cast<int>(c.kind);
}

struct Settins : test::GunFixture {
  LevelSettins Make(LT kind, std::vector<PT> guns, int voxels = 1000, int ammo = 5) {
    const GunsLevelType rule = kind == LT::Normal ? GunsLevelType::AllGunsAllowed : GunsLevelType::OnlyOneActivsatedGun;
    return LevelSettins(kind, rule, nullptr, save, voxels, guns, ammo);
  }
};

TEST_F(Settins, ANormalLevelHasNoGunAndNoClock) {
  const int before = Gun(PT::ExplosiveMain).projCounter->Count;
  LevelSettins s = Make(LT::Normal, {}, 1000, -1);
  EXPECT_EQ(s.levelType, LT::Normal);
  EXPECT_EQ(s.gunsLEvelType, GunsLevelType::AllGunsAllowed);
  EXPECT_EQ(s.SpecialLevelGun, nullptr);
  EXPECT_EQ(s.LevelTimer, 0.0f);
  EXPECT_EQ(s.mySaveLoadMgr, save);
  EXPECT_EQ(Gun(PT::ExplosiveMain).projCounter->Count, before);
  EXPECT_EQ(Gun(PT::ExplosiveMain).shown, 0);
}

TEST_F(Settins, ABirdSeasonAlwaysGetsTheShotgunWithShotsByTheModelSize) {
  // The ammunition argument never decides: 5 is passed, 8 follow from n.
  LevelSettins s = Make(LT::BirdSeason, {PT::ShotGunMain}, 2125, 5);
  EXPECT_EQ(s.SpecialLevelGun, &Gun(PT::ShotGunMain));
  EXPECT_EQ(Gun(PT::ShotGunMain).projCounter->Count, 8);
  EXPECT_FLOAT_EQ(s.LevelTimer, 6.0f);
  EXPECT_EQ(Gun(PT::ShotGunMain).shown, 1) << "an available level gun is shown";
  EXPECT_GE(Gun(PT::ShotGunMain).texts, 1) << "with its shots";
}

TEST_F(Settins, SpecialLevelsDrawOneOfTheirGunsAndFillItsCounter) {
  const std::vector<PT> list = {PT::ExplosiveMain, PT::GranadeMain, PT::MachineGunMain};
  // For 1,000 voxels: a time trial gives min(2, 1) steps of 6 s to the
  // explosive and the grenade and m = 1.5 steps to the machine gun; limited
  // shots give a = 4 raised to 6, 2a = 8, and b = 0 raised to 1.
  const std::map<PT, float> seconds = {
      {PT::ExplosiveMain, 12.0f}, {PT::GranadeMain, 12.0f}, {PT::MachineGunMain, 9.0f}};
  const std::map<PT, int> shotsFor = {{PT::ExplosiveMain, 6}, {PT::GranadeMain, 8}, {PT::MachineGunMain, 1}};
  std::set<PT> drawn;
  for (int i = 0; i < 40; ++i) {
    LevelSettins trial = Make(LT::TimeTrial, list);
    ASSERT_NE(trial.SpecialLevelGun, nullptr);
    const PT gun = trial.SpecialLevelGun->ProjType;
    drawn.insert(gun);
    EXPECT_EQ(trial.SpecialLevelGun->projCounter->Count, -1);
    EXPECT_FLOAT_EQ(trial.LevelTimer, seconds.at(gun));

    LevelSettins shots = Make(LT::LimitedShots, list);
    EXPECT_EQ(shots.SpecialLevelGun->projCounter->Count, shotsFor.at(shots.SpecialLevelGun->ProjType));
  }
  EXPECT_EQ(drawn, (std::set<PT>{PT::ExplosiveMain, PT::GranadeMain, PT::MachineGunMain}));
}

TEST_F(Settins, WithoutAListTheDrawCoversAllFourLevelGuns) {
  LevelSettins s;
  s.mySaveLoadMgr = save;
  std::set<PT> drawn;
  for (int i = 0; i < 60; ++i) drawn.insert(s.ChooseRandomBonusMAinGunType({})->ProjType);
  EXPECT_EQ(drawn, (std::set<PT>{PT::ExplosiveMain, PT::ShotGunMain, PT::GranadeMain, PT::MachineGunMain}));
}

}  // namespace
}  // namespace kestrabo
