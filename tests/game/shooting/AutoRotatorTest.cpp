#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/math/Euler.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/shooting/AutoRotator.h"

namespace kestrabo {
namespace {

// Yaw in degrees, -180..180.
float Yaw(const engine::Quaternion& q) {
  float y = engine::EulerFromQuaternion(q).y;
  return y > 180.0f ? y - 360.0f : y;
}

// Steps the physics world after the sway has asked for its rotation.
struct Stepper : engine::Component {
  void FixedUpdate() override { engine::PhysicsWorld::Of(runtime()).Simulate(time().fixedDeltaTime); }
};

struct SwayFixture : ::testing::Test {
  engine::Runtime rt;
  engine::SceneObject& target = rt.scene().CreateObject("model");
  AutoRotator& sway = rt.scene().CreateObject("sway").AddComponent<AutoRotator>();

  SwayFixture() {
    sway.myCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    sway.RotateFrom = -20.0f;
    sway.RotateTo = 20.0f;
    sway.toRotate = &target.transform();
    sway.AutoRotate = true;
  }
};

TEST_F(SwayFixture, SwingsThereAndBackOnTheFrameClock) {
  target.transform().SetLocalEulerAngles({10.0f, 0.0f, 5.0f});
  rt.Run(30);
  EXPECT_NEAR(Yaw(target.transform().localRotation()), 0.0f, 0.05f);
  rt.Run(30);
  EXPECT_NEAR(Yaw(target.transform().localRotation()), 20.0f, 0.05f);
  rt.Run(60);
  EXPECT_NEAR(Yaw(target.transform().localRotation()), -20.0f, 0.05f);
  // Pitch and roll are kept.
  const engine::Vector3 e = target.transform().localEulerAngles();
  EXPECT_NEAR(e.x, 10.0f, 1e-3f);
  EXPECT_NEAR(e.z, 5.0f, 1e-3f);
}

TEST_F(SwayFixture, SpeedCurveAndRestart) {
  sway.speed = 2.0f;
  rt.Run(30);  // half a second at two passes a second: the far end
  EXPECT_NEAR(Yaw(target.transform().localRotation()), 20.0f, 0.05f);
  sway.ResetRotation();
  rt.Step();
  EXPECT_NEAR(sway.elapsedTime, 2.0f / 60.0f, 1e-6f);
  EXPECT_FALSE(sway.Started);
  // An overshooting curve swings past the range: the weight is not clamped.
  sway.myCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.5f);
  rt.Step();
  EXPECT_NEAR(Yaw(target.transform().localRotation()), 40.0f, 0.05f);
}

TEST_F(SwayFixture, StandsStillWhenSwitchedOffOrOnTheOtherClock) {
  sway.AutoRotate = false;
  rt.Run(20);
  EXPECT_EQ(sway.elapsedTime, 0.0f);
  sway.AutoRotate = true;
  sway.RotateRBD = true;  // physics clock, but no body wired: the transform is not touched
  rt.Run(20);
  EXPECT_NEAR(Yaw(target.transform().localRotation()), 0.0f, 1e-6f);
  EXPECT_GT(sway.elapsedTime, 0.0f);
}

TEST_F(SwayFixture, TurnsABodyOnThePhysicsClock) {
  engine::SceneObject& wall = rt.scene().CreateObject("rotating wall");
  auto& body = wall.AddComponent<engine::Rigidbody>();
  body.SetKinematic(true);
  rt.scene().CreateObject("stepper").AddComponent<Stepper>();
  sway.RBD = &body;
  sway.RotateRBD = true;
  rt.Run(60);  // one second: 50 physics steps
  EXPECT_NEAR(sway.elapsedTime, 1.0f, 1e-4f);
  EXPECT_NEAR(Yaw(body.rotation()), 20.0f, 0.05f);
  EXPECT_NEAR(Yaw(wall.transform().rotation()), 20.0f, 0.05f);
  EXPECT_NEAR(Yaw(target.transform().localRotation()), 0.0f, 1e-6f) << "the frame-clock target is left alone";
}

}  // namespace
}  // namespace kestrabo
