/*
 * Drives the slingshot handle with pointer events through the event system and checks the aim, the
 * arc, the marker and the shot request that come out of it. A pull becomes a target around the aim
 * base, a ray towards that target finds the wall or misses, and the trajectory and its marker
 * follow the result. The range is built without running shot cycles, so a raised shot request and
 * the hidden aim panel stay as the release left them until a test resets them by hand. Gestures
 * run in the order press, move, release, with one frame after each event so that its effects can
 * be read.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/UIManager.h"
#include "game/shooting/InterfaceCamera.h"
#include "game/shooting/UIDrag.h"
#include "tests/game/shooting/RangeFixture.h"

namespace kestrabo {
namespace {

using engine::Vector2;
using engine::Vector3;

// The slingshot driven through the event system, as a finger drives it.
struct Slingshot : ::testing::Test, test::RangeFixture {
  Slingshot() {
    // The model must stand before any aim, since the ray needs voxels to hit. The panel is then
    // brought to full size and one frame runs before the handle is measured, because every later
    // gesture starts from that measured point.
    BuildModel();
    range.ui->AimPanel->SetLocalScale(Vector3(1.0f));
    Step(1);
    start = HandleOnScreen();
  }
  Vector2 HandleOnScreen() { return aim().GetComponent<engine::RectTransform>()->screenRect().center(); }
  // Each press goes back to the handle's resting centre, wherever the previous gesture left the
  // finger.
  void Press() {
    finger = start;
    events->PointerDown(0, finger);
    Step(1);
  }
  // Moves add up: two calls of -260 in y without a new press leave the finger 520 pixels lower.
  // Use MoveTo for a point independent of earlier moves.
  void MoveBy(Vector2 delta) {
    finger += delta;
    events->PointerMove(0, finger);
    Step(1);
  }
  void MoveTo(Vector2 at) { MoveBy(at - finger); }
  void Release() {
    events->PointerUp(0, finger);
    Step(1);
  }
  BallTrajectory& trajectory() { return *range.trajectory; }
  float MarkerScale() { return trajectory().Target->localScale().x; }
  Vector3 AimBase() { return range.aimBase->position(); }

  Vector2 start{0.0f};
  Vector2 finger{0.0f};
};

TEST_F(Slingshot, InterfacePointsBecomeTheScenePointsSeenAtTheSamePlace) {
  const engine::Camera& camera = *range.camera;
  for (Vector2 pixel : {Vector2(540, 960), Vector2(100, 300), Vector2(1000, 1800), start}) {
    const Vector3 scene = aim().ConvertPos(Vector3(pixel, 0.0f));
    // Projecting the converted point back through the scene camera must return the starting pixel;
    // z is then the depth in front of the camera.
    const Vector3 seen = camera.WorldToScreenPoint(scene);
    EXPECT_NEAR(seen.x, pixel.x, 0.5f);
    EXPECT_NEAR(seen.y, pixel.y, 0.5f);
    EXPECT_NEAR(seen.z, range.uiCamera->planeDistance, 1e-3f) << "on the interface's plane in front of the camera";
  }
}

TEST_F(Slingshot, AHandleLeftOnItsAnchorAimsAtTheAimBase) {
  Press();
  // The finger first goes well away so that a drag really begins, then returns to leave a pull of
  // zero.
  MoveBy({0.0f, -120.0f});
  MoveTo(start);
  EXPECT_TRUE(aim().Dragging);
  EXPECT_LT(glm::distance(aim().TargetBeforeRaycast, AimBase()), 1e-3f);
  EXPECT_TRUE(aim().Hitted);
  // The wall fills cells 3 and 4 of 8 in depth, each 0.1 wide, so around the grid's middle it
  // spans -0.1 to 0.1 and its near face lies at -0.1.
  EXPECT_NEAR(aim().HittedPosition.z, -0.1f, 0.01f) << "on the wall's face, on the way to the aim base";
  EXPECT_EQ(trajectory().To->position(), aim().HittedPosition);
}

TEST_F(Slingshot, PullingDownAndLeftAimsUpAndRight) {
  Press();
  // Equal pulls on both axes must give nearly equal offsets of opposite sign, so neither axis is
  // scaled differently.
  MoveBy({-40.0f, -40.0f});
  const Vector3 offset = aim().TargetBeforeRaycast - AimBase();
  EXPECT_GT(offset.x, 0.1f);
  EXPECT_GT(offset.y, 0.1f);
  EXPECT_NEAR(offset.x, offset.y, 0.02f);
  EXPECT_TRUE(aim().Hitted);
  // The preview runs and the arc from the handle ends on the wall.
  const Vector3 end =
      trajectory().CalculatePositionInTime(trajectory().From, trajectory().ResultVel, trajectory().InTime);
  EXPECT_LT(glm::distance(end, aim().HittedPosition), 1e-3f);
  EXPECT_TRUE(aim().ShowTrajectory);
}

TEST_F(Slingshot, TheMarkerShowsOnTheModelOnlyAndTheRowStretchesPastAMiss) {
  Press();
  MoveBy({0.0f, -260.0f});  // the aim goes far over the wall
  EXPECT_FALSE(aim().Hitted);
  EXPECT_EQ(MarkerScale(), 0.0f);
  EXPECT_FLOAT_EQ(trajectory().TimeAdditionMult, 1.5f);

  MoveTo(start + Vector2(0.0f, -30.0f));  // back onto the wall
  EXPECT_TRUE(aim().Hitted);
  EXPECT_FLOAT_EQ(trajectory().TimeAdditionMult, 1.0f);
  EXPECT_LT(glm::distance(trajectory().Target->position(), aim().HittedPosition), 1e-4f);
  // With the frame inside MoveTo, about 9 frames at 60 per second have passed, 0.15 s or half the
  // growth. Twelve more make 0.35 s, past its end.
  Step(8);
  EXPECT_GT(MarkerScale(), 0.3f);
  EXPECT_LT(MarkerScale(), 0.8f) << "grows over 0.3 s";
  Step(12);
  EXPECT_FLOAT_EQ(MarkerScale(), 1.0f);
  // It faces the camera.
  const Vector3 toCamera = glm::normalize(range.camera->transform().position() - trajectory().Target->position());
  // A dot product of 0.999 allows the marker to be turned about 2.6 degrees off the camera.
  EXPECT_GT(glm::dot(trajectory().Target->Forward(), toCamera), 0.999f);

  MoveBy({0.0f, -260.0f});
  EXPECT_EQ(MarkerScale(), 0.0f) << "hidden at once";
  EXPECT_FALSE(aim().ShowTarget);
}

TEST_F(Slingshot, ReleaseRequestsTheShotAndShrinksTheMarkerAwayWhereItWas) {
  for (bool onTheWall : {true, false}) {
    Press();
    MoveBy({0.0f, onTheWall ? -30.0f : -260.0f});
    // Twenty frames are 0.33 s, so on the wall the marker has finished growing and its size at
    // release owes nothing to an unfinished tween.
    Step(20);
    const Vector3 markerAt = trajectory().Target->position();
    Release();
    EXPECT_FALSE(aim().Dragging);
    EXPECT_TRUE(aim().WantShootProjective);
    EXPECT_EQ(range.ui->AimPanel->localScale(), Vector3(0.0f)) << "the aim panel hides until the next shot";
    EXPECT_EQ(trajectory().TrajectoryBallList.front()->position(), trajectory().ResetPosition->position());
    EXPECT_FALSE(aim().ShowTrajectory);
    // Full size at release (also when it was hidden), then gone in 0.3 s.
    EXPECT_GT(MarkerScale(), 0.9f) << onTheWall;
    EXPECT_EQ(trajectory().Target->position(), markerAt);
    Step(20);
    EXPECT_EQ(MarkerScale(), 0.0f);

    // Stands in for the shot cycle and the game loop: the request is lowered and the panel shown
    // again, so the second round can press the handle at the same point.
    aim().WantShootProjective = false;
    range.ui->AimPanel->SetLocalScale(Vector3(1.0f));
    Step(1);
    EXPECT_LT(glm::distance(HandleOnScreen(), start), 0.5f) << "the handle is back on its anchor";
  }
}

// Unlike a single-shot gun, the request is already up while the finger is down. The release ends
// only the aiming.
TEST_F(Slingshot, AMachineGunFiresFromTheTouchAndStopsAtRelease) {
  Hold(ProjectileType::MachineGun, 2);
  Press();
  MoveBy({0.0f, -12.0f});  // just past the drag threshold
  EXPECT_TRUE(aim().WantShootProjective);
  EXPECT_TRUE(aim().Aiming);
  Release();
  EXPECT_FALSE(aim().Aiming);
  EXPECT_TRUE(aim().WantShootProjective) << "lowered by the shot cycle, not by the release";
}

// A pull with an empty gun says so at once: the gun's counter shakes, the
// out-of-ammo sound plays and the buy button calls for a tap. No aim is
// drawn and the release fires nothing; the gun stays in hand.
TEST_F(Slingshot, APullWithAnEmptyGunDrawsNoAimAndFiresNothing) {
  for (const ProjectileType kind : {ProjectileType::Explosive, ProjectileType::MachineGun}) {
    SCOPED_TRACE(ToString(kind));
    UIPowerUpShower& empty = Hold(kind, 0);
    Step(200);  // the switch's sounds have ended
    // Taken after 200 frames, about 3.3 s, which outlasts the three-second test clips. An older
    // sound ending during the pull would otherwise upset the count of one more.
    const int noAmmo = Playing("NoAmmo");
    Press();
    MoveBy({-20.0f, -40.0f});
    EXPECT_EQ(Playing("NoAmmo"), noAmmo + 1) << "at the pull";
    EXPECT_EQ(shooting().CurProjectileType, &empty);
    EXPECT_FALSE(aim().UpdateTrajectoryPosition) << "no aim is drawn";
    EXPECT_FALSE(aim().WantShootProjective);
    EXPECT_FALSE(aim().Aiming);
    Release();
    EXPECT_FALSE(aim().Dragging);
    EXPECT_FALSE(aim().WantShootProjective) << "the release asks for no shot";
    EXPECT_EQ(empty.projCounter->Count, 0);
  }
  // With ammunition again, a pull aims as before.
  Hold(ProjectileType::Explosive, 1);
  Press();
  MoveBy({-20.0f, -40.0f});
  EXPECT_TRUE(aim().UpdateTrajectoryPosition);
  Release();
  EXPECT_TRUE(aim().WantShootProjective);
}

}  // namespace
}  // namespace kestrabo
