/*
 * Checks how IsSomehowEnding decides that a level is won, lost or still running, from the fallen
 * voxels, the gun's shots and the time left. The call is more than a query: it sets
 * CurrentLevelFinished and the bonus flag, and starts or resets the grace timer that the runtime's
 * steps then advance. Tests therefore set up a level, poll once, step, and poll again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/voxels/ObjectConstructor.h"

namespace kestrabo {
namespace {

struct Ending : ::testing::Test {
  engine::Runtime rt;
  LevelManager* level = nullptr;
  ObjectConstructor* model = nullptr;
  DestroyManager* destroy = nullptr;
  SaveLoadManager* save = nullptr;
  UIPowerUpShower* gun = nullptr;

  Ending() {
    engine::Scene& scene = rt.scene();
    scene.BeginConstruction();
    model = &scene.CreateObject("model").AddComponent<ObjectConstructor>();
    destroy = &scene.CreateObject("destroy").AddComponent<DestroyManager>();
    save = &scene.CreateObject("save").AddComponent<SaveLoadManager>();
    gun = &scene.CreateObject("gun").AddComponent<UIPowerUpShower>();
    level = &scene.CreateObject("level").AddComponent<LevelManager>();
    level->ObjectCreator = model;
    level->destroyManager = destroy;
    level->saveLoadManager = save;
    scene.EndConstruction();
    // With 100 voxels in the model, ActiveVoxels reads as a percentage.
    model->CurrentModelVoxelsCount = 100;
    rt.Step();
  }
  // Replaces the settings and refills the gun, but leaves the manager's own flags and timer as
  // they are. A shot count of -1 stands for a gun that never runs out, as in a time trial.
  void Level(LevelType kind, int shots = 5, float timer = 30.0f) {
    auto s = std::make_shared<LevelSettins>();
    s->levelType = kind;
    if (kind != LevelType::Normal) s->SpecialLevelGun = gun;
    s->LevelTimer = timer;
    gun->projCounter->Count = shots;
    level->ThisLevelSettings = s;
  }
  // Counts 60 steps to the second. Rounding keeps a product just below a whole number from losing
  // a frame.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(std::lround(s * 60.0f)); ++i) rt.Step();
  }
};

TEST_F(Ending, ANormalLevelEndsOnlyWhenEveryVoxelIsDown) {
  Level(LevelType::Normal);
  for (int active : {0, 99}) {
    destroy->ActiveVoxels = active;
    EXPECT_FALSE(level->IsSomehowEnding());
    EXPECT_FALSE(level->CurrentLevelFinished);
  }
  destroy->ActiveVoxels = 100;
  EXPECT_TRUE(level->IsSomehowEnding());
  EXPECT_TRUE(level->CurrentLevelFinished);
  EXPECT_FALSE(save->LastSavedData->BonusFinished);
  Seconds(3.0f);
  EXPECT_FALSE(level->ShowFailedPanel) << "a normal level cannot fail";
}

TEST_F(Ending, WithoutALevelNothingEnds) {
  destroy->ActiveVoxels = 100;
  EXPECT_FALSE(level->IsSomehowEnding());
  Level(LevelType::NONE);
  EXPECT_FALSE(level->IsSomehowEnding());
}

TEST_F(Ending, ABirdSeasonEndsWhenItsGunIsSpentWhateverTheVoxels) {
  // Zero of zero voxels standing must not count as a finished model: with one shot left the level
  // goes on.
  model->CurrentModelVoxelsCount = 0;  // it has no model
  Level(LevelType::BirdSeason, 1);
  EXPECT_FALSE(level->IsSomehowEnding());
  gun->projCounter->Count = 0;
  EXPECT_TRUE(level->IsSomehowEnding());
  EXPECT_TRUE(level->CurrentLevelFinished);
}

TEST_F(Ending, ASpecialLevelOutOfShotsOrTimeFailsTwoSecondsLater) {
  struct Case {
    LevelType kind;
    int shots;
    float timer;
  };
  // Not-a-number compares false with everything, so a plain test for zero or less would let such a
  // countdown run for ever. It has to fail like 0 and -0.5.
  for (const Case& c : {Case{LevelType::LimitedShots, 0, 30.0f}, Case{LevelType::TimeTrial, -1, 0.0f},
                        Case{LevelType::TimeTrial, -1, -0.5f},
                        Case{LevelType::TimeTrial, -1, std::numeric_limits<float>::quiet_NaN()}}) {
    // All cases share one manager, so the panel flag from the case before must be cleared.
    level->ShowFailedPanel = false;
    destroy->ActiveVoxels = 40;
    Level(c.kind, c.shots, c.timer);
    // This first poll starts the grace timer, so it has to come before the steps.
    EXPECT_FALSE(level->IsSomehowEnding());
    EXPECT_TRUE(level->StartTimer);
    Seconds(1.5f);
    EXPECT_FALSE(level->IsSomehowEnding()) << "still in the grace time";
    // 1.5 + 0.6 = 2.1 s, just past the two seconds of grace.
    Seconds(0.6f);
    EXPECT_TRUE(level->ShowFailedPanel);
    EXPECT_TRUE(level->IsSomehowEnding());
    EXPECT_FALSE(level->CurrentLevelFinished);
    EXPECT_FALSE(save->LastSavedData->BonusFinished);
  }
}

TEST_F(Ending, FinishingTheModelInTheGraceTimeWinsAndEarnsTheBirdSeason) {
  Level(LevelType::LimitedShots, 0);
  destroy->ActiveVoxels = 90;
  EXPECT_FALSE(level->IsSomehowEnding());
  Seconds(1.0f);
  destroy->ActiveVoxels = 100;  // the last voxels fall
  EXPECT_TRUE(level->IsSomehowEnding());
  EXPECT_TRUE(level->CurrentLevelFinished);
  EXPECT_TRUE(save->LastSavedData->BonusFinished);
  // Three seconds after the timer started, well past the grace time, the panel must still be down.
  Seconds(2.0f);
  EXPECT_FALSE(level->ShowFailedPanel) << "no losing offer for a won level";
}

TEST_F(Ending, ShotsOrTimeLeftKeepTheGraceTimerAtRest) {
  Level(LevelType::TimeTrial, -1, 0.0f);
  // Polled only to start the timer; the next poll, with 12 s on the clock, has to stop it.
  level->IsSomehowEnding();
  Seconds(1.0f);
  level->ThisLevelSettings->LevelTimer = 12.0f;
  EXPECT_FALSE(level->IsSomehowEnding());
  EXPECT_FALSE(level->StartTimer);
  // Back at zero, so a later shortage gets the full two seconds again.
  EXPECT_EQ(level->elapsedTime, 0.0f);
}

TEST_F(Ending, AGivenUpSpecialLevelEarnsNothingEvenIfItsModelFalls) {
  Level(LevelType::TimeTrial, -1, 0.0f);
  // The level still ends once its model is down, but the failed flag keeps the win from setting
  // BonusFinished.
  level->CurrentLevelFailed = true;
  destroy->ActiveVoxels = 100;
  EXPECT_TRUE(level->IsSomehowEnding());
  EXPECT_FALSE(save->LastSavedData->BonusFinished);
}

}  // namespace
}  // namespace kestrabo
