#include <gtest/gtest.h>

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIButtonWithPrice.h"
#include "game/hud/UIManager.h"
#include "game/shooting/ShootingManager.h"
#include "tests/game/shooting/RangeFixture.h"

namespace kestrabo {
namespace {

using engine::Vector3;

struct Shots : ::testing::Test, test::RangeFixture {
  Shots() {
    BuildModel();
    Aim(Muzzle(), WallFront());
  }
  // One release of the handle: a shot request, handled by one shot cycle.
  engine::RoutineHandle Request() {
    // The flag goes up before the cycle starts, so the cycle finds it at once and a single-shot
    // gun fires before StartShotCycle returns. That is why callers can check the launch without a
    // Step in between. A cycle started with the flag down waits for it instead.
    aim().WantShootProjective = true;
    return StartShotCycle();
  }
  int Launched() { return static_cast<int>(Projectiles().size()); }
  // The stored record, as a fresh start would read it.
  DataToSave Stored() {
    // Reads the text in the preferences rather than the live LastSavedData, so a charge made in
    // memory but not written would be noticed. The check below is an EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value; after a failed load the default
    // record stands in.
    const auto text = runtime.prefs().GetString(range.saveLoad->SaveableDataKey);
    auto record = SaveLoadManager::LoadBinaryFromString(text);
    EXPECT_TRUE(record.has_value());
    return record.value_or(DataToSave{});
  }
};

TEST_F(Shots, EachKindFiresItsWayAndIsChargedOnce) {
  struct Case {
    ProjectileType kind;
    int pellets;
  };
  // Pellets are counted per request, not per unit: a shotgun held with 3 units launches 6
  // projectiles and is left with 2.
  const Case cases[] = {
      {ProjectileType::Explosive, 1},     {ProjectileType::ShotGun, 6},     {ProjectileType::Granade, 1},
      {ProjectileType::ExplosiveTMP, 1},  {ProjectileType::ShotGunTMP, 6},  {ProjectileType::GranadeTMP, 1},
      {ProjectileType::ExplosiveMain, 1}, {ProjectileType::ShotGunMain, 6}, {ProjectileType::GranadeMain, 1},
  };
  for (const Case& c : cases) {
    // Taken anew in each round, so projectiles left from the previous gun do not count towards
    // this one.
    const int before = Launched();
    UIPowerUpShower& gun = Hold(c.kind, 3);
    Request();
    EXPECT_EQ(Launched() - before, c.pellets) << ToString(c.kind);
    EXPECT_EQ(gun.projCounter->Count, 2) << ToString(c.kind);
    EXPECT_FALSE(aim().WantShootProjective) << ToString(c.kind) << ": the request is lowered by the shot";
    Step(2);
  }
}

TEST_F(Shots, TheNormalGunFiresWithACounterOfZeroAndIsNeverCharged) {
  // Both counts would be suspicious for another gun: 0 means empty there, and -1 is the unlimited
  // start value. The normal gun must fire with either and leave the number as it was.
  for (int count : {0, -1}) {
    UIPowerUpShower& normal = Hold(ProjectileType::Normal, count);
    const int before = Launched();
    Request();
    EXPECT_EQ(Launched() - before, 1);
    StartShotCycle();  // the next cycle waits for the next request
    Step(3);
    EXPECT_EQ(Launched() - before, 1);
    // Raising the flag by hand, without a new cycle, shows that the cycle started above is still
    // waiting and fires within one frame.
    aim().WantShootProjective = true;
    Step(1);
    EXPECT_EQ(Launched() - before, 2);
    EXPECT_EQ(normal.projCounter->Count, count);
    EXPECT_EQ(Playing("NoAmmo"), 0);
    Step(2);
  }
}

TEST_F(Shots, AnUnlimitedCounterNeverRunsDry) {
  // Unlike the normal gun, this one is charged for its shots, so three requests take the counter
  // through -2, -3 and -4. Emptiness must therefore be tested as exactly 0, not as 0 or less.
  UIPowerUpShower& gun = Hold(ProjectileType::ExplosiveMain, -1);
  for (int shot = 1; shot <= 3; ++shot) {
    Request();
    EXPECT_EQ(Launched(), shot);
    EXPECT_EQ(gun.projCounter->Count, -1 - shot) << "counting down from -1 never reaches 0";
    Step(2);
  }
  EXPECT_EQ(Playing("NoAmmo"), 0);
}

TEST_F(Shots, AShotgunsLastUnitFiresSixPelletsThenTheNextRequestHasNoAmmo) {
  UIPowerUpShower& shotgun = Hold(ProjectileType::ShotGun, 1);
  Request();
  EXPECT_EQ(Launched(), 6);
  EXPECT_EQ(shotgun.projCounter->Count, 0);
  EXPECT_EQ(Playing("BallFalling"), 1) << "one launch sound for the whole burst";
  EXPECT_EQ(Stored().ShotGun->Count, 0) << "the charge is saved with the record";
  EXPECT_FLOAT_EQ(shotgun.TimeRemShowingImage->fillAmount, 1.0f) << "an empty gun shows its fill full";

  Step(2);
  // The request on an empty gun must still be lowered, or it would stay pending after the NoAmmo
  // sound.
  Request();
  EXPECT_EQ(Launched(), 6) << "nothing more is fired";
  EXPECT_EQ(Playing("NoAmmo"), 1);
  EXPECT_EQ(shotgun.projCounter->Count, 0);
  EXPECT_FALSE(aim().WantShootProjective);
}

TEST_F(Shots, ATemporaryGunsLastUnitShrinksItsButtonAndTakesTheNormalGun) {
  UIPowerUpShower& lent = Hold(ProjectileType::ExplosiveTMP, 1);
  // Gives the shrink a known starting size, since the checks below compare the scale with fixed
  // fractions of 1.
  lent.transform().SetLocalScale(Vector3(1.0f));
  UIPowerUpShower& normal = Gun(ProjectileType::Normal);
  Request();
  EXPECT_EQ(shooting().CurProjectileType, &normal) << "in the same call";
  EXPECT_TRUE(normal.SelectedImage->gameObject().activeSelf());
  EXPECT_FALSE(lent.SelectedImage->gameObject().activeSelf());
  EXPECT_EQ(range.buyAmmo->transform().localScale(), Vector3(0.0f)) << "no ammunition for the normal gun";

  Step(9);  // 0.15 s of the 0.3 s shrink
  // The wide band around one half checks that the button is on its way without tying the test to a
  // particular easing. The 12 further frames make 21 in all, or 0.35 s, which is past the end of
  // the shrink.
  EXPECT_GT(lent.transform().localScale().x, 0.2f);
  EXPECT_LT(lent.transform().localScale().x, 0.8f);
  Step(12);
  EXPECT_EQ(lent.transform().localScale(), Vector3(0.0f));
}

TEST_F(Shots, SwitchingShowsTheBuyButtonOnlyForBoughtGuns) {
  range.saveLoad->LastSavedData->Money = 30;
  struct Case {
    ProjectileType kind;
    bool shown;
  };
  // The order covers the changes of state: shown to hidden, hidden to hidden, and hidden back to
  // shown.
  for (const Case& c : {Case{ProjectileType::MachineGun, true}, Case{ProjectileType::Normal, false},
                        Case{ProjectileType::GranadeTMP, false}, Case{ProjectileType::Explosive, true}}) {
    UIPowerUpShower& gun = Gun(c.kind);
    // Ties the price to the kind so that the guns differ in price, and a label left over from the
    // previously selected gun would fail the text check.
    gun.AmmoPrice = 40 + static_cast<int>(c.kind);
    Hold(c.kind, 2);
    // About 0.67 s, so that the scale is at rest when it is compared exactly with 1 or 0.
    Step(40);
    EXPECT_EQ(range.buyAmmo->transform().localScale().x, c.shown ? 1.0f : 0.0f) << ToString(c.kind);
    if (!c.shown) continue;
    EXPECT_EQ(range.buyAmmo->buttonTextPrice->text, std::to_string(gun.AmmoPrice));
    EXPECT_FALSE(range.buyAmmo->AvailabilityCanvasGroup->interactable) << "30 coins do not pay " << gun.AmmoPrice;
    EXPECT_NEAR(range.buyAmmo->AvailabilityCanvasGroup->alpha, 0.3f, 1e-4f);
  }
}

// While the finger is down the machine gun streams; at 60 frames per
// second each shot uses (1/60 + 0.1) / 5 of the unit.
TEST_F(Shots, AMachineGunStreamReleasedAfterTwoSecondsKeepsItsUsedPart) {
  // Into the open: a spent shot vanishes, one that meets nothing lives on
  // and can be counted.
  runtime.scene().Find("Ground")->SetActive(false);
  Aim({0.0f, 2.0f, -2.0f}, {3.0f, 2.5f, -2.0f});
  UIPowerUpShower& mg = Hold(ProjectileType::MachineGun, 3);
  Request();
  Step(30);
  EXPECT_EQ(Launched(), 0) << "selected, but no finger on the handle: it waits";

  aim().Dragging = aim().Aiming = true;  // what a touch on the handle does
  Step(120);
  aim().Dragging = aim().Aiming = false;
  // Letting go does not lower the request; the cycle does so when it next looks at the handle. The
  // used part is read after that, when the stream has stopped adding to it.
  StepUntil([&] { return !aim().WantShootProjective; }, 60);
  const float used = mg.projCounter->RemainTimeNorm;
  // 18 shots of 7 frames each (a 0.1 s wait and a frame) in 2 s.
  EXPECT_GE(used, 0.34f);
  // One shot uses about 0.0233 of the unit, so the bounds admit 15 to 18 shots: 15 give 0.35 and
  // 18 give 0.42.
  EXPECT_LE(used, 0.43f);
  EXPECT_EQ(mg.projCounter->Count, 3) << "a unit is charged only when it is used up";
  EXPECT_FLOAT_EQ(mg.TimeRemShowingImage->fillAmount, used);
  EXPECT_GE(Launched(), 14);
  EXPECT_LE(Launched(), 18);

  // The next stream continues the same unit.
  aim().Dragging = aim().Aiming = true;
  Request();
  Step(60);
  EXPECT_GT(mg.projCounter->RemainTimeNorm, used);
}

TEST_F(Shots, AMachineGunsUnitIsChargedWhenItsTimeIsUsedUp) {
  UIPowerUpShower& mg = Hold(ProjectileType::MachineGunMain, 2);
  // Close to the end of the unit, so the third shot uses it up: 0.95 + 3 * 0.0233 is about 1.02.
  // The excess is dropped, as the remainder is expected to be exactly 0.
  mg.projCounter->RemainTimeNorm = 0.95f;
  aim().Dragging = aim().Aiming = true;
  Request();
  StepUntil([&] { return mg.projCounter->Count == 1; }, 120);
  EXPECT_EQ(mg.projCounter->Count, 1);
  EXPECT_EQ(mg.projCounter->RemainTimeNorm, 0.0f) << "the next unit starts afresh";
  EXPECT_TRUE(aim().WantShootProjective) << "the finger is still down: the next cycle fires again";
}

// A lent machine gun spent under the finger hands over to the normal gun,
// and that pull fires nothing more: not while the finger stays down, not at
// its release. The next pull fires the ball.
TEST_F(Shots, ALentMachineGunSpentUnderTheFingerFiresNothingMore) {
  // Into the open, so that every shot fired lives on to be counted.
  runtime.scene().Find("Ground")->SetActive(false);
  Aim({0.0f, 2.0f, -2.0f}, {3.0f, 2.5f, -2.0f});
  UIPowerUpShower& lent = Hold(ProjectileType::MachineGunTMP, 1);
  lent.projCounter->RemainTimeNorm = 0.9f;
  aim().Dragging = aim().Aiming = true;
  Request();
  ASSERT_TRUE(StepUntil([&] { return lent.projCounter->Count == 0; }, 120));
  EXPECT_EQ(shooting().CurProjectileType, &Gun(ProjectileType::Normal));
  Step(2);
  // The game loop's next cycle, the finger still down.
  const int streamed = Launched();
  const engine::RoutineHandle cycle = StartShotCycle();
  Step(30);
  EXPECT_EQ(Launched(), streamed) << "no ball without a release";
  // The release of that pull: nothing is fired, and the cycle ends so that
  // the game loop shows the aim panel the release has hidden.
  aim().Dragging = false;
  aim().WantShootProjective = true;
  Step(30);
  EXPECT_EQ(Launched(), streamed) << "nor at its release";
  EXPECT_FALSE(aim().WantShootProjective);
  EXPECT_FALSE(shooting().IsRoutineRunning(cycle));
  Request();  // a new pull
  EXPECT_EQ(Launched(), streamed + 1) << "a new pull fires the ball";
}

// A release while no model stands (the last one is gone, the next is being
// built) is no shot and costs nothing; a finger still down on a machine
// gun waits for the model.
TEST_F(Shots, NoShotIsTakenWhileNoModelStands) {
  UIPowerUpShower& gun = Hold(ProjectileType::Explosive, 12);
  const int model = range.constructor->CurrentModelVoxelsCount;
  for (const int count : {0, model}) {
    range.constructor->CurrentModelVoxelsCount = count;
    range.destroyManager->ActiveVoxels = model;  // none left, or a model of none yet
    aim().WantShootProjective = true;
    Step(2);
    EXPECT_FALSE(aim().WantShootProjective);
  }
  range.destroyManager->ActiveVoxels = 0;
  const engine::RoutineHandle cycle = StartShotCycle();
  Step(3);
  EXPECT_TRUE(shooting().IsRoutineRunning(cycle));
  EXPECT_EQ(Launched(), 0);
  EXPECT_EQ(gun.projCounter->Count, 12);
  Request();
  EXPECT_EQ(Launched(), 1) << "the model stands again";
  EXPECT_EQ(gun.projCounter->Count, 11);
}

TEST_F(Shots, TheCycleRecordsTheStandingPiecesAndEndsWhenTheLevelIsWon) {
  const int model = range.constructor->CurrentModelVoxelsCount;
  const engine::RoutineHandle cycle = StartShotCycle();
  Step(3);
  EXPECT_TRUE(shooting().IsRoutineRunning(cycle)) << "waiting for a request";
  EXPECT_EQ(shooting().StartingPieceCount, model);

  // ActiveVoxels counts pieces knocked off, so setting it to the whole model leaves none standing,
  // which is the 0 expected in EndingPieceCount. No request is raised here: the cycle has to
  // notice the win while it waits.
  range.destroyManager->ActiveVoxels = model;  // every voxel knocked off
  Step(3);
  EXPECT_FALSE(shooting().IsRoutineRunning(cycle)) << "the level's end is noticed between shots";
  EXPECT_TRUE(range.levelManager->CurrentLevelFinished);
  EXPECT_EQ(shooting().EndingPieceCount, 0);
  EXPECT_EQ(Launched(), 0);
}

}  // namespace
}  // namespace kestrabo
