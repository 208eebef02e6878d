/*
 * Exercises the aiming cross: it sweeps across its frame until a tap fixes x, then sweeps
 * vertically until a second tap. Two tests run that whole routine, one runs a single sweep, and
 * one places the cross by hand and casts a sphere along the ray from the camera. Results are read
 * from the mover's public fields and the cross's local position, and frames advance only through
 * Step().
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/shooting/CrossMover.h"
#include "game/voxels/VoxelCube.h"
#include "tests/game/shooting/RangeFixture.h"

namespace kestrabo {
namespace {

using engine::Vector2;
using engine::Vector3;

struct Cross : ::testing::Test, test::RangeFixture {
  // The base fixture has already built the range, with its automatic shot cycles off, so the cross
  // sweeps only when a test starts a routine.
  Cross() {
    BuildModel();
    mover().Initialize();
  }
  CrossMover& mover() { return *range.cross; }
  engine::Transform& mark() { return mover().AimTransform->transform(); }
  engine::Rect frame() { return mover().myInsideRectT->rect(); }
  // Puts the cross where the scene point is seen.
  void PutCrossOver(const Vector3& world) {
    // The cross is positioned in its frame's local coordinates, so the scene point goes through
    // screen space first. A failed ASSERT_TRUE leaves only this helper, not the calling test.
    const Vector3 screen = range.camera->WorldToScreenPoint(world);
    Vector2 local;
    ASSERT_TRUE(mover().myInsideRectT->ScreenPointToLocalPoint(Vector2(screen), local));
    mark().SetLocalPosition(Vector3(local, 0.0f));
  }
  engine::SceneObject* Shown(const char* name) { return runtime.scene().Find(name); }
};

TEST_F(Cross, SweepsBackAndForthEasingAtBothEdges) {
  const float lo = frame().xMin(), hi = frame().xMax();
  mover().speed = 0.5f;  // one way in two seconds
  const engine::RoutineHandle sweep = mover().StartRoutine(mover().Move(lo, hi, true));
  std::vector<float> xs;
  for (int i = 0; i < 300; ++i) {
    Step(1);
    xs.push_back(mark().localPosition().x);
    ASSERT_GE(xs.back(), lo - 1e-3f);
    ASSERT_LE(xs.back(), hi + 1e-3f);
    EXPECT_EQ(mark().localPosition().y, 0.0f) << "the other coordinate stays";
  }
  // From the middle it reaches the right edge after one second, turns, and
  // the left edge two seconds after that.
  EXPECT_NEAR(xs[59], hi, 1.0f);
  EXPECT_LT(xs[90], xs[60]);
  EXPECT_NEAR(xs[179], lo, 1.0f);
  EXPECT_GT(xs[200], xs[180]);
  // Compares the step just after the turn at one second with a step at two seconds, halfway back,
  // where the sweep is fastest.
  const float atEdge = std::abs(xs[60] - xs[59]);
  const float inMiddle = std::abs(xs[120] - xs[119]);
  EXPECT_LT(atEdge, 0.05f * inMiddle) << "it slows into the turn";

  mover().Clicked = true;
  Step(1);
  EXPECT_FALSE(mover().IsRoutineRunning(sweep));
  const float fixed = mark().localPosition().x;
  Step(5);
  EXPECT_EQ(mark().localPosition().x, fixed);
}

TEST_F(Cross, ATapFixesXAndTheVerticalSweepStartsFromTheCurrentY) {
  mover().StartRoutine(mover().CrossMovingAndLogic(0.1f));
  Step(1);
  EXPECT_TRUE(mover().myCanvasGroup->blocksRaycasts) << "fading in, it takes the taps";
  Step(40);
  events->Tap(0, {540.0f, 960.0f});
  Step(1);
  const Vector3 atTap = mark().localPosition();
  EXPECT_EQ(Playing("TapToAim"), 1);
  Step(1);
  // At most one frame's sweep (at full speed, 1.5 x 900 x 1/120 pixels) from where it stood.
  EXPECT_NEAR(mark().localPosition().y, atTap.y, 12.0f) << "no jump";
  Step(30);
  EXPECT_EQ(mark().localPosition().x, atTap.x);
  EXPECT_NE(mark().localPosition().y, atTap.y);
}

TEST_F(Cross, AHitMarksTheVoxelAndAMissLandsTwiceAsFarAlongTheRay) {
  // The wall's face is at z = -0.1 and its top at y = 1, so this point lies on the face.
  PutCrossOver({0.0f, 0.5f, -0.1f});
  mover().ThrowRaycas(0.1f);
  EXPECT_TRUE(mover().Hitted);
  ASSERT_TRUE(mover().HittedVoxel);
  EXPECT_TRUE(mover().HittedVoxel->isModel);
  EXPECT_NEAR(mover().HittedPosition.z, -0.1f, 1e-3f) << "where the swept sphere touches the wall's face";
  EXPECT_EQ(Playing("TapToAim"), 1);
  mover().InstantiateCrossOnRaycastPosition();
  ASSERT_NE(Shown("HitCross"), nullptr);
  EXPECT_EQ(Shown("HitCross")->transform().position(), mover().HittedPosition);

  PutCrossOver({0.0f, 3.0f, 0.0f});  // above the wall
  mover().ThrowRaycas(0.1f);
  EXPECT_FALSE(mover().Hitted);
  EXPECT_FALSE(mover().HittedVoxel);
  // Without a hit, the position is the camera plus twice the offset to the cross: a cross 4 units
  // away gives a point 8 units away.
  const Vector3 camera = range.camera->transform().position();
  const Vector3 cross = mover().CrossWorldPosition();
  EXPECT_LT(glm::distance(mover().HittedPosition, camera + (cross - camera) * 2.0f), 1e-4f);
  EXPECT_EQ(Playing("TapToAimMissed"), 1);
  mover().InstantiateCrossOnRaycastPosition();
  ASSERT_NE(Shown("MissText"), nullptr);
  EXPECT_EQ(Shown("MissText")->GetComponent<engine::TextMesh>()->text, "MISS");
}

TEST_F(Cross, FadesInWhileSweepingAndOutWhenDone) {
  EXPECT_EQ(mover().myCanvasGroup->alpha, 0.0f);
  EXPECT_FALSE(mover().myCanvasGroup->blocksRaycasts);
  const engine::RoutineHandle round = mover().StartRoutine(mover().CrossMovingAndLogic(0.1f));
  Step(30);
  // The fade lasts about a second, so 30 frames bring it halfway and the 40 that follow complete
  // it.
  EXPECT_NEAR(mover().myCanvasGroup->alpha, 0.5f, 0.05f);
  Step(40);
  EXPECT_EQ(mover().myCanvasGroup->alpha, 1.0f);
  mover().Clicked = true;
  Step(2);
  // The first click ended the horizontal sweep; the vertical one needs a click of its own.
  mover().Clicked = true;
  Step(2);
  // Raycast blocking stops right after the second click, without waiting for the fade-out, which
  // gets 70 more frames.
  EXPECT_FALSE(mover().myCanvasGroup->blocksRaycasts);
  Step(70);
  EXPECT_EQ(mover().myCanvasGroup->alpha, 0.0f);
  EXPECT_FALSE(mover().IsRoutineRunning(round));
}

}  // namespace
}  // namespace kestrabo
