/*
 * Runs the camera shake inside a real engine runtime, stepping frame by frame and comparing the
 * camera's local position with its rest position. A shake is a routine started on another object's
 * component, so it advances only when the runtime steps. The tests cover one shake, two
 * overlapping ones and the default target.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/destruction/CameraShake.h"

namespace kestrabo {
namespace {

struct Host : engine::Component {};

struct ShakeFixture : ::testing::Test {
  // Must stay the first member: the references below are initialised from it in order of
  // declaration.
  engine::Runtime rt;
  engine::SceneObject& rig = rt.scene().CreateObject("camera rig");
  engine::SceneObject& cam = rt.scene().CreateObject("camera", &rig.transform());
  CameraShake& shake = cam.AddComponent<CameraShake>();
  Host& host = rt.scene().CreateObject("explosion").AddComponent<Host>();
  const engine::Vector3 rest{0.5f, 2.0f, -6.0f};

  ShakeFixture() {
    rig.transform().SetPosition({10.0f, 0.0f, 0.0f});
    cam.transform().SetLocalPosition(rest);
    rt.Step();  // a first frame, so frame time is known
  }
  bool AtRest() const { return cam.transform().localPosition() == rest; }
};

TEST_F(ShakeFixture, MovesEveryFrameButTheFirstAndComesBackToRest) {
  host.StartRoutine(shake.StartShaking(1.0f));
  rt.Step();
  EXPECT_TRUE(AtRest()) << "the first frame only captures the rest position";
  EXPECT_EQ(shake.originalPos, rest);

  int moved = 0;
  engine::Vector3 previous = cam.transform().localPosition();
  // The second condition keeps the loop going until the shake has reported its end, not merely
  // while it runs.
  while (shake.StartShake || !shake.StartShakeTriggered) {
    rt.Step();
    if (AtRest()) break;
    ++moved;
    const engine::Vector3 p = cam.transform().localPosition();
    EXPECT_NE(p, previous) << "a new offset every frame";
    EXPECT_LE(glm::length(p - rest), shake.shakeAmount + 1e-5f);
    previous = p;
    ASSERT_LT(moved, 200);
  }
  // About one second of 60 frames, the capturing frame excluded.
  EXPECT_GE(moved, 58);
  EXPECT_LE(moved, 61);
  EXPECT_TRUE(AtRest());
  EXPECT_TRUE(shake.StartShakeTriggered);
  rt.Run(5);
  EXPECT_TRUE(AtRest());
}

TEST_F(ShakeFixture, OverlappingShakesLeaveTheCameraAtRest) {
  host.StartRoutine(shake.StartShaking(0.5f));
  rt.Run(15);
  // Starts halfway through the first shake, while the camera is displaced. That position must not
  // be captured as the new rest.
  host.StartRoutine(shake.StartShaking(1.0f));
  rt.Run(120);
  EXPECT_FALSE(shake.StartShake);
  EXPECT_TRUE(AtRest());
  EXPECT_EQ(shake.originalPos, rest);
}

TEST(CameraShake, ShakesItsOwnTransformWhenNoCameraIsWired) {
  engine::Runtime rt;
  engine::SceneObject& cam = rt.scene().CreateObject("camera");
  CameraShake& shake = cam.AddComponent<CameraShake>();
  EXPECT_EQ(shake.camTransform, &cam.transform());
}

}  // namespace
}  // namespace kestrabo
