// The rules of the special levels in the game scene, judged by what they
// grant rather than by their captions: the losing offer holds the game
// still, "Add 5 Shots" and "Add 30 Seconds" give what they say, the
// continue sets the clock running again and red, "No thanks" loses the
// level and sweeps its standing voxels away, and a bird season sends one
// bird a second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/services/AdvertisingClient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/birds/BirdCounts.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UILevelText.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/panels/UIAddShotsPanel.h"
#include "game/shooting/ShootingManager.h"
#include "game/voxels/VoxelCube.h"
#include "tests/game/scene/GameSceneFixture.h"
#include "tests/game/scene/LevelKindHarness.h"

namespace kestrabo {
namespace {

// A game scene of its own for each case.
struct LevelKinds : test::SpecialLevelHarness {
  // The level chosen and standing, ready for a shot.
  void OpenLevel(LevelType kind, ProjectileType gun, int shots = 3) {
    ASSERT_NO_FATAL_FAILURE(ChooseLevel(kind, gun, shots));
    ASSERT_TRUE(StepUntil([&] { return scene.shooting->AwaitingShot; }, 60 * 30));
  }
  DataToSave& record() { return *scene.saveLoad->LastSavedData; }
  const std::vector<GameManager::PlayedLevel>& played() { return scene.gameManager->PlayedLevels; }
  kestrabo::Gun& specialGun() { return levelGun(); }
  // Runs the level out of shots or time and waits for the offer to settle.
  bool RunOut(LevelType kind) {
    if (!RunOutToTheOffer(kind)) return false;
    Step(30);
    return true;
  }
  void Tap(engine::RectTransform& r) {
    events->Tap(0, r.screenRect().center());
    Step();
  }
  int Standing() {
    int n = 0;
    for (int32_t id : scene.constructor->CurrentModelVoxelsIds)
      n += scene.constructor->AllVoxels[static_cast<size_t>(id)]->isStatic;
    return n;
  }
  // The clock's red is a light one, readable on the banner's navy tab: red
  // less green is 0.58 for it and 0 for the white clock.
  float TimerRedness() {
    const engine::Color c = level().SpecialLevelTextObject->TimerText->color;
    return c.r - c.g;
  }
};

TEST(LevelKinds, TheOfferHoldsTheGameStillAndItsShotsAreGivenAndKeepTheLevelGoing) {
  const struct {
    ProjectileType gun;
    int granted;
  } cases[] = {{ProjectileType::ShotGunMain, 5}, {ProjectileType::MachineGunMain, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.gun));
    LevelKinds f;
    ASSERT_NO_FATAL_FAILURE(f.OpenLevel(LevelType::LimitedShots, c.gun));
    ASSERT_TRUE(f.RunOut(LevelType::LimitedShots));
    // Paused: no game time passes while the offer waits.
    EXPECT_EQ(f.rt.time().timeScale, 0.0f);
    const double gameTime = f.rt.time().time;
    f.Step(120);
    EXPECT_EQ(f.rt.time().time, gameTime);
    EXPECT_TRUE(f.OfferUp(LevelType::LimitedShots)) << "it waits for the player";

    f.Tap(*f.offer(LevelType::LimitedShots).AddShotsButtonAd);
    ASSERT_TRUE(f.StepUntil([&] { return f.rt.time().timeScale == 1.0f; }, 60 * 5));
    f.Step(90);  // the continue's second of game time
    EXPECT_EQ(f.specialGun().projCounter->Count, c.granted);
    EXPECT_EQ(f.scene.shooting->CurProjectileType, &f.specialGun()) << "the level's gun is in hand again";
    // With shots in the gun the level goes on: no second offer, no loss.
    f.Step(60 * 4);
    EXPECT_FALSE(f.level().ShowFailedPanel);
    EXPECT_FALSE(f.level().CurrentLevelFailed);
    EXPECT_FALSE(f.OfferUp(LevelType::LimitedShots));
    EXPECT_TRUE(f.played().empty());
  }
}

TEST(LevelKinds, AddThirtySecondsRestartsTheClockWhichTurnsRedAtOnce) {
  LevelKinds f;
  ASSERT_NO_FATAL_FAILURE(f.OpenLevel(LevelType::TimeTrial, ProjectileType::ExplosiveMain));
  ASSERT_TRUE(f.RunOut(LevelType::TimeTrial));
  EXPECT_EQ(f.rt.time().timeScale, 0.0f);
  f.Tap(*f.offer(LevelType::TimeTrial).AddShotsButtonAd);
  ASSERT_TRUE(f.StepUntil([&] { return f.rt.time().timeScale == 1.0f; }, 60 * 5));
  EXPECT_FLOAT_EQ(f.level().ThisLevelSettings->LevelTimer, 30.0f) << "thirty seconds, and the clock waits";

  // The continue waits 1.25 s of game time, then the clock runs again.
  f.Step(90);
  const float restarted = f.level().ThisLevelSettings->LevelTimer;
  EXPECT_LT(restarted, 30.0f);
  f.Step(120);
  EXPECT_NEAR(f.level().ThisLevelSettings->LevelTimer, restarted - 2.0f, 0.05f);
  EXPECT_EQ(f.level().SpecialLevelTextObject->TimerText->text,
            UILevelText::FormatTime(f.level().ThisLevelSettings->LevelTimer));
  EXPECT_GT(f.TimerRedness(), 0.5f) << "at 30 s or less the clock is red again";
  EXPECT_FALSE(f.level().ShowFailedPanel);
  EXPECT_FALSE(f.level().CurrentLevelFailed);
}

TEST(LevelKinds, TheClockTurnsRedWhenItReachesThirtySeconds) {
  LevelKinds f;
  ASSERT_NO_FATAL_FAILURE(f.OpenLevel(LevelType::TimeTrial, ProjectileType::GranadeMain));
  // The level's own clock is stopped at zero (and its own turn to red, if
  // any, has ended), and a fresh one started above 30 s.
  f.level().ThisLevelSettings->LevelTimer = 0.0f;
  f.Step(3);
  f.level().ThisLevelSettings->LevelTimer = 100.0f;  // no grace timer meanwhile
  f.Step(90);
  f.level().ThisLevelSettings->LevelTimer = 33.0f;
  f.level().SpecialLevelTextObject->TimerText->color = engine::Color::White();
  f.level().StartRoutine(f.level().CountDownTimer());
  ASSERT_TRUE(f.StepUntil([&] { return f.level().ThisLevelSettings->LevelTimer <= 30.5f; }, 60 * 5));
  EXPECT_LT(f.TimerRedness(), 0.05f) << "white above 30 s";
  // The colour fades to red over a second from the moment 30 s is reached.
  ASSERT_TRUE(f.StepUntil([&] { return f.level().ThisLevelSettings->LevelTimer <= 28.8f; }, 60 * 5));
  EXPECT_GT(f.TimerRedness(), 0.5f);
}

TEST(LevelKinds, NoThanksLosesTheLevelAndSweepsItsStandingVoxelsAway) {
  for (LevelType kind : {LevelType::LimitedShots, LevelType::TimeTrial}) {
    SCOPED_TRACE(static_cast<int>(kind));
    LevelKinds f;
    ASSERT_NO_FATAL_FAILURE(f.OpenLevel(kind, ProjectileType::ExplosiveMain));
    const int standing = f.Standing();
    ASSERT_GT(standing, 100);
    ASSERT_TRUE(f.RunOut(kind));
    const int level0 = f.record().GameLevel;
    f.Tap(*f.offer(kind).NoThanksButton);
    // The loss is closed only once nothing of the model stands.
    int standingAtClose = -1;
    ASSERT_TRUE(f.StepUntil(
        [&] {
          if (f.played().empty()) return false;
          standingAtClose = f.Standing();
          return true;
        },
        60 * 20));
    EXPECT_TRUE(f.played()[0].failed);
    EXPECT_FALSE(f.played()[0].finished);
    EXPECT_EQ(standingAtClose, 0);
    EXPECT_EQ(f.record().GameLevel, level0 + 1) << "a lost level is not played again";
    EXPECT_FALSE(f.record().BonusFinished) << "no bird season after a loss";
  }
}

TEST(LevelKinds, ABirdSeasonSendsOneBirdASecond) {
  LevelKinds f;
  ASSERT_NO_FATAL_FAILURE(f.OpenLevel(LevelType::BirdSeason, ProjectileType::ShotGunMain, 30));
  const BirdCounts& birds = f.resources.stats->birds;
  std::vector<double> at;
  int seen = birds.spawned;
  for (int i = 0; i < 60 * 8; ++i) {
    f.Step();
    if (birds.spawned != seen) {
      seen = birds.spawned;
      at.push_back(f.rt.time().time);
    }
  }
  ASSERT_GE(at.size(), 6u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 1.0, 2.5 / 60.0) << "bird " << i;
}

}  // namespace
}  // namespace kestrabo
