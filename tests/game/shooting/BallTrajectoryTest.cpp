#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/destruction/DestroyManager.h"
#include "game/shooting/BallTrajectory.h"
#include "tests/game/shooting/RangeFixture.h"

namespace kestrabo {
namespace {

using engine::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// A trajectory with its balls, marker and parking place, in a bare scene
// whose physics world has the default gravity of 9.81.
struct Preview : ::testing::Test {
  engine::Runtime rt;
  std::vector<engine::Transform*> balls;
  engine::SceneObject& marker = rt.scene().CreateObject("marker");
  engine::SceneObject& parking = rt.scene().CreateObject("parking");
  engine::SceneObject& aimPoint = rt.scene().CreateObject("aim point");
  DestroyManager* destroy = nullptr;
  BallTrajectory* trajectory = nullptr;

  explicit Preview(int ballCount = 10) {
    engine::Scene& scene = rt.scene();
    scene.BeginConstruction();
    parking.transform().SetPosition({0.0f, -50.0f, 0.0f});
    for (int i = 0; i < ballCount; ++i) balls.push_back(&scene.CreateObject("ball").transform());
    destroy = &scene.CreateObject("destroy").AddComponent<DestroyManager>();
    trajectory = &scene.CreateObject("trajectory").AddComponent<BallTrajectory>();
    trajectory->TrajectoryBallList = balls;
    trajectory->ResetPosition = &parking.transform();
    trajectory->Target = &marker.transform();
    trajectory->To = &aimPoint.transform();
    trajectory->destroyManager = destroy;
    scene.EndConstruction();
    rt.Step();
  }
  float MarkerScale() const { return marker.transform().localScale().x; }
};

TEST_F(Preview, PlansTheArcThatReachesTheTargetInTheFlightTime) {
  struct Case {
    const char* what;
    Vector3 from, to;
    float time;
    Vector3 velocity;
  };
  const Case cases[] = {
      {"a target ahead and above", {0, 0, 0}, {3, 1, 4}, 1.0f, {3.0f, 1.0f + 0.5f * 9.81f, 4.0f}},
      // No horizontal direction: the horizontal part is zero, never undefined.
      {"a target straight above", {1, 2, 3}, {1, 4, 3}, 0.5f, {0.0f, 4.0f + 0.5f * 9.81f * 0.5f, 0.0f}},
      {"a target straight below", {0, 2, 0}, {0, 0, 0}, 1.0f, {0.0f, -2.0f + 0.5f * 9.81f, 0.0f}},
      {"a long shot", {0, 0.5f, -2}, {-6, 0.5f, 6}, 2.0f, {-3.0f, 0.5f * 9.81f * 2.0f, 4.0f}},
  };
  for (const Case& c : cases) {
    const Vector3 v = trajectory->CalculateVelocity(c.from, c.to, c.time);
    ExpectNear(v, c.velocity, 1e-4f, c.what);
    ExpectNear(trajectory->CalculatePositionInTime(c.from, v, c.time), c.to, 1e-4f, c.what);
    // Midway the arc stands above the straight line by g T^2 / 8.
    const Vector3 mid = trajectory->CalculatePositionInTime(c.from, v, c.time * 0.5f);
    EXPECT_NEAR(mid.y - (c.from.y + c.to.y) * 0.5f, 9.81f * c.time * c.time / 8.0f, 1e-4f) << c.what;
  }
  // Half way along the first case: (1.5, 5.905 / 2 - 9.81 / 8, 2).
  ExpectNear(trajectory->CalculatePositionInTime({0, 0, 0}, {3.0f, 5.905f, 4.0f}, 0.5f), {1.5f, 1.72625f, 2.0f}, 1e-4f,
             "half way along the arc");
}

TEST_F(Preview, PlansWithTheSlowDownSoTheShotArrivesInRealTime) {
  trajectory->From = {0.0f, 0.0f, 0.0f};
  aimPoint.transform().SetPosition({3.0f, 1.0f, 4.0f});
  trajectory->CalculateResultVelocity();
  const Vector3 normal = trajectory->ResultVel;
  destroy->SimalationSlowDown = 0.5f;
  trajectory->CalculateResultVelocity();
  EXPECT_NEAR(trajectory->ResultVel.x, 2.0f * normal.x, 1e-4f);
  EXPECT_NEAR(trajectory->ResultVel.z, 2.0f * normal.z, 1e-4f);
  // Half the physics time: the arc still ends on the target.
  ExpectNear(trajectory->CalculatePositionInTime(trajectory->From, trajectory->ResultVel, 0.5f), {3, 1, 4}, 1e-4f,
             "at the planned physics time");
}

TEST_F(Preview, TheBallRowSpansTheArcAndReachesBeyondTheTarget) {
  trajectory->From = {0.0f, 0.5f, -2.0f};
  aimPoint.transform().SetPosition({1.0f, 1.0f, 2.0f});
  trajectory->CalculateResultVelocity();
  trajectory->TimeAdditionMult = 1.5f;
  trajectory->CalculateAllBallsPosition(trajectory->InTime);
  // From (0, 0.5, -2) to (1, 1, 2) in 1 s with g = 9.81 the launch velocity
  // is (1, 0.5 + 4.905, 4), so at time t the arc is at
  // (t, 0.5 + 5.405 t - 4.905 t^2, -2 + 4 t); the row spans t = 0 to 1.5.
  ExpectNear(trajectory->ResultVel, {1.0f, 5.405f, 4.0f}, 1e-4f, "the planned velocity");
  for (size_t i = 0; i < balls.size(); ++i) {
    const float t = float(i) / float(balls.size() - 1) * 1.5f;
    ExpectNear(balls[i]->position(), {t, 0.5f + 5.405f * t - 4.905f * t * t, -2.0f + 4.0f * t}, 1e-4f,
               "ball on the arc");
  }
  // The last ball half as far again in time: (1.5, 0.5 + 8.1075 - 11.03625, 4).
  ExpectNear(balls.back()->position(), {1.5f, -2.42875f, 4.0f}, 1e-4f, "the last ball at 1.5 s");
  ExpectNear(balls.front()->position(), trajectory->From, 1e-5f, "the first ball sits on the launch point");

  trajectory->TimeAdditionMult = 1.0f;
  trajectory->CalculateAllBallsPosition(trajectory->InTime);
  ExpectNear(balls.back()->position(), aimPoint.transform().position(), 1e-4f, "the last ball sits on the target");
}

TEST_F(Preview, ThePreviewGrowsOutOfTheLaunchPointThenFollowsTheAim) {
  trajectory->From = {0.0f, 0.5f, -2.0f};
  aimPoint.transform().SetPosition({0.0f, 1.0f, 2.0f});
  trajectory->CalculateResultVelocity();
  trajectory->TimeAdditionMult = 1.0f;
  const engine::RoutineHandle h = trajectory->StartRoutine(trajectory->ShowTrajectoryLogic(0.5f));
  rt.Step(), rt.Step();
  const float early = glm::distance(balls.back()->position(), trajectory->From);
  for (int i = 0; i < 40; ++i) rt.Step();
  ExpectNear(balls.back()->position(), aimPoint.transform().position(), 1e-4f, "full length after 0.5 s");
  EXPECT_LT(early, 0.2f * glm::distance(aimPoint.transform().position(), trajectory->From));

  // It keeps following a moving aim until stopped.
  aimPoint.transform().SetPosition({1.0f, 0.0f, 1.0f});
  trajectory->CalculateResultVelocity();
  rt.Step();
  ExpectNear(balls.back()->position(), aimPoint.transform().position(), 1e-4f, "follows the aim");
  EXPECT_TRUE(trajectory->IsRoutineRunning(h));
}

TEST_F(Preview, ParkedBallsShrinkTowardsTheFarEnd) {
  trajectory->CalculateAllBallsPosition(1.0f);
  trajectory->ResetTrajectoryBalls();
  EXPECT_FLOAT_EQ(balls.front()->localScale().x, 0.05f);
  EXPECT_FLOAT_EQ(balls.back()->localScale().x, 0.01f);
  for (size_t i = 1; i < balls.size(); ++i) {
    EXPECT_LT(balls[i]->localScale().x, balls[i - 1]->localScale().x);
    ExpectNear(balls[i]->position(), parking.transform().position(), 1e-6f, "parked");
  }
}

TEST_F(Preview, AMarkerReversedAtHalfSizeShrinksFromThere) {
  EXPECT_EQ(MarkerScale(), 0.0f) << "hidden at creation";
  trajectory->ShowHideTarget = true;
  trajectory->StartRoutine(trajectory->ShowTarget(0.3f));
  while (MarkerScale() < 0.5f) rt.Step();
  const float half = MarkerScale();
  EXPECT_LT(half, 0.6f);

  trajectory->ShowHideTarget = false;
  float previous = half;
  int frames = 0;
  while (MarkerScale() > 0.0f && frames < 60) {
    rt.Step();
    ++frames;
    EXPECT_LT(MarkerScale(), previous) << "shrinks every frame from where it stood";
    previous = MarkerScale();
  }
  EXPECT_EQ(MarkerScale(), 0.0f);
  // From half size it takes half the time: about 9 frames, not 18.
  EXPECT_LE(frames, 11);
  EXPECT_GE(frames, 8);
}

// The real thing: a projectile in the physics world, stepped by the destroy
// manager with its slow-down, lands where it was aimed InTime seconds later.
TEST(ProjectileFlight, ArrivesAtTheAimPointAfterTheFlightTimeWhateverTheSlowDown) {
  for (float slowDown : {1.0f, 0.5f}) {
    test::RangeFixture f;
    f.BuildModel();
    f.range.destroyManager->SimalationSlowDown = slowDown;
    // Well to the side of the wall, in open air.
    const Vector3 target(1.6f, 1.3f, 0.5f);
    f.Aim({0.0f, 1.2f, -2.0f}, target);
    f.range.trajectory->LaunchProjectile(f.shooting().NormalSet, f.range.destroyManager, f.range.shaker, Vector3(0.0f),
                                         AnimalType::Cow);
    ProjectileController* p = f.Projectiles().at(0);
    f.Step(60);  // one second of game time
    const Vector3 at = p->transform().position();
    EXPECT_LT(glm::distance(at, target), 0.1f)
        << "slow-down " << slowDown << ": at " << at.x << ", " << at.y << ", " << at.z;
    EXPECT_FALSE(p->hitted);
  }
}

}  // namespace
}  // namespace kestrabo
