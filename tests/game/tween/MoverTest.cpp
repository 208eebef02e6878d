/*
 * Drives two movers frame by frame: one travels to a point at a fixed speed, the other eases
 * position, rotation and scale onto another transform within a set time. Each test places its
 * objects, starts the routine and then counts frames of 1/16 s. Starting a routine already takes
 * the first step, so n further frames make n + 1 steps, and the expected numbers rest on that.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/math/Euler.h"
#include "game/tween/AnimateToPosition.h"
#include "game/tween/AnimateToTransform.h"

namespace kestrabo {
namespace {

using engine::Vector3;
using testing::TweenTest;

using Movers = TweenTest;

TEST_F(Movers, MovesAtItsSpeedAndSnapsOntoThePoint) {
  engine::SceneObject& obj = MakeObject("crate");
  auto& mover = obj.AddComponent<AnimateToPosition>();
  mover.speed = 2.0f;  // 1/8 of a unit per frame
  auto h = mover.StartRoutine(mover.AnimatePositionTo(Vector3(1.0f, 0.0f, 0.0f)));
  Frames(3);
  // One step at the start and three frames make 4 * 1/8 = 0.5. Eight steps cover the whole unit,
  // so the five frames that follow are enough to arrive.
  EXPECT_FLOAT_EQ(obj.transform().position().x, 0.5f);
  Frames(5);
  EXPECT_EQ(obj.transform().position(), Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_TRUE(mover.IsRoutineRunning(h));  // one more frame after the snap
  Frames(2);
  EXPECT_FALSE(mover.IsRoutineRunning(h));
}

TEST_F(Movers, DepthAloneCountsAsArrived) {
  engine::SceneObject& obj = MakeObject("crate");
  auto& mover = obj.AddComponent<AnimateToPosition>();
  // Only x and y count towards the distance: 0.005 is near enough although z is 7 away, so the
  // start alone writes the whole point, z included.
  mover.StartRoutine(mover.AnimatePositionTo(Vector3(0.0f, 0.005f, 7.0f)));
  EXPECT_EQ(obj.transform().position(), Vector3(0.0f, 0.005f, 7.0f));
}

TEST_F(Movers, PositionMoverRunsOnGameTime) {
  engine::SceneObject& obj = MakeObject("crate");
  auto& mover = obj.AddComponent<AnimateToPosition>();
  runtime.time().timeScale = 0.0f;
  Frames(1);  // the frame time follows the scale from the next frame on
  mover.StartRoutine(mover.AnimatePositionTo(Vector3(0.0f, 3.0f, 0.0f)));
  Frames(10);
  EXPECT_EQ(obj.transform().position(), Vector3(0.0f));
}

TEST_F(Movers, GlidesOntoAMovingTargetWithASmoothStep) {
  engine::SceneObject& camera = MakeObject("camera");
  engine::SceneObject& goal = MakeObject("goal");
  goal.transform().SetPosition(Vector3(8, 0, 0));
  goal.transform().SetRotation(engine::QuaternionFromEuler(Vector3(0, 90, 0)));
  goal.transform().SetLocalScale(Vector3(3.0f));
  auto& glide = camera.AddComponent<AnimateToTransform>();
  glide.inTime = 1.0f;
  auto h = glide.StartRoutine(glide.AnimateTransformTo(goal.transform()));
  Frames(7);
  // After 8 steps of 1/16 s: u = 0.5, smoothstep 0.5.
  EXPECT_NEAR(camera.transform().position().x, 4.0f, 1e-4f);
  // Scale shares the same factor: halfway from 1 to 3 is 2, as 45 is halfway from 0 to 90 degrees.
  EXPECT_NEAR(camera.transform().localScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(engine::EulerFromQuaternion(camera.transform().rotation()).y, 45.0f, 1e-2f);

  goal.transform().SetPosition(Vector3(0, 10, 0));  // the target is read every frame
  // Eight more steps complete the second. The run then ends on the goal's present place, not on
  // the (8, 0, 0) it had at the start.
  Frames(12);
  EXPECT_FALSE(glide.IsRoutineRunning(h));
  EXPECT_EQ(camera.transform().position(), Vector3(0, 10, 0));
  EXPECT_EQ(camera.transform().localScale(), Vector3(3.0f));
  EXPECT_NEAR(engine::EulerFromQuaternion(camera.transform().rotation()).y, 90.0f, 1e-2f);
}

TEST_F(Movers, StopsWhenTheTargetIsDestroyed) {
  engine::SceneObject& obj = MakeObject("camera");
  engine::SceneObject& goal = MakeObject("goal");
  goal.transform().SetPosition(Vector3(8, 0, 0));
  auto& glide = obj.AddComponent<AnimateToTransform>();
  // Hosted on an object that stays alive, so nothing stops the routine from outside: it has to end
  // by itself once its target is gone.
  auto h = host.StartRoutine(glide.AnimateTransformTo(goal.transform()));
  Frames(2);
  runtime.scene().Destroy(goal);
  Frames(2);
  EXPECT_FALSE(host.IsRoutineRunning(h));
}

}  // namespace
}  // namespace kestrabo
