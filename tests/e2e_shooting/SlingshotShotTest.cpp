// One shot through the real input path: a finger on the slingshot handle,
// injected into the event system, pulled and let go. Nothing here calls
// the shooting code; the range's driver runs the shot cycles as the game
// loop does during a level.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/hud/UIManager.h"
#include "tests/game/shooting/RangeFixture.h"

namespace kestrabo {
namespace {

using engine::Vector2;
using engine::Vector3;

TEST(SlingshotShot, ADragOnTheHandleFiresAProjectileThatKnocksVoxelsOff) {
  test::RangeFixture::Range::Options options = test::RangeFixture::Options();
  options.runShotCycles = true;
  test::RangeFixture f(options);
  ShootingRange& range = f.range;

  // The model stands and the aim panel has come up for the first shot.
  ASSERT_TRUE(f.StepUntil([&] { return range.driver->modelReady; }));
  ASSERT_TRUE(f.StepUntil([&] { return range.ui->AimPanel->localScale().x == 1.0f; }, 120));
  f.Step(1);
  EXPECT_GT(range.constructor->CurrentModelVoxelsCount, 200);
  EXPECT_EQ(range.destroyManager->ActiveVoxels, 0);

  // Finger down on the handle, a pull down and to the left in small steps.
  const Vector2 handle = range.aim->GetComponent<engine::RectTransform>()->screenRect().center();
  Vector2 finger = handle;
  f.events->PointerDown(0, finger);
  f.Step(1);
  for (int i = 0; i < 8; ++i) {
    finger += Vector2(-2.0f, -5.0f);
    f.events->PointerMove(0, finger);
    f.Step(1);
  }
  f.Step(20);
  EXPECT_TRUE(range.aim->Dragging);
  EXPECT_TRUE(range.aim->Hitted) << "the aim is on the wall";
  const Vector3 aimedAt = range.aim->HittedPosition;
  EXPECT_GT(range.trajectory->Target->localScale().x, 0.99f) << "the marker has grown on the wall";
  EXPECT_NE(range.trajectory->TrajectoryBallList.back()->position(), range.trajectory->ResetPosition->position())
      << "the ball row is out";
  EXPECT_TRUE(f.Projectiles().empty()) << "nothing flies before the release";

  f.events->PointerUp(0, finger);
  f.Step(1);
  ASSERT_EQ(f.Projectiles().size(), 1u);
  ProjectileController* projectile = f.Projectiles()[0];
  EXPECT_EQ(range.ui->AimPanel->localScale(), Vector3(0.0f));

  ASSERT_TRUE(f.StepUntil([&] { return projectile->hitted; }, 90)) << "it reaches the wall in about a second";
  EXPECT_LT(glm::distance(projectile->TestPos, aimedAt), 0.25f) << "where it was aimed";
  EXPECT_GT(range.destroyManager->ActiveVoxels, 0);
  const int knockedOff = range.destroyManager->ActiveVoxels;

  // The next shot cycle brings the aim panel back.
  EXPECT_TRUE(f.StepUntil([&] { return range.ui->AimPanel->localScale().x == 1.0f; }, 90));
  EXPECT_EQ(range.driver->shotCycles, 1);
  EXPECT_GE(range.destroyManager->ActiveVoxels, knockedOff);
}

}  // namespace
}  // namespace kestrabo
