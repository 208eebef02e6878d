/*
 * Checks the camera's mapping between world and screen on a 540 x 960 screen. Screen points are in
 * pixels with y growing upward, and z carries the depth. Projection is tested first for direction
 * and scale, then against its own inverse with a turned camera.
 */
#include <gtest/gtest.h>

#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

struct CameraTest : RenderFixture {
  Camera* cam = nullptr;
  CameraTest() {
    SceneObject& o = rt.scene().CreateObject("Camera");
    // The scene object owns the camera; this pointer is valid as long as the fixture's scene keeps
    // that object.
    cam = &o.AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
  }
};

TEST_F(CameraTest, TheViewLooksDownForwardWithXToTheRightAndYUp) {
  struct Case {
    Vector3 world;
    bool right, up;
  };
  const Case cases[] = {
      {{1, 1, 10}, true, true}, {{-1, 1, 10}, false, true}, {{1, -1, 10}, true, false}, {{-1, -1, 10}, false, false}};
  for (const Case& c : cases) {
    Vector3 s = cam->WorldToScreenPoint(c.world);
    // The screen centre is (270, 480), so comparing with it tells left from right and down from
    // up.
    EXPECT_EQ(s.x > 270.0f, c.right) << c.world.x;
    EXPECT_EQ(s.y > 480.0f, c.up) << c.world.y;
    EXPECT_NEAR(s.z, 10.0f, 1e-4f);
  }
  Vector3 centre = cam->WorldToScreenPoint({0, 0, 7});
  EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
  // The top edge of the view sits at the vertical half angle.
  Vector3 top = cam->WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 10.0f, 10});
  EXPECT_NEAR(top.y, 960.0f, 0.05f);
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTripForATurnedCamera) {
  cam->transform().SetPosition({2, 3, -4});
  cam->transform().SetRotation(QuaternionFromEuler({20, 35, 0}));
  for (Vector3 p : {Vector3(1, 2, 3), Vector3(-5, 0.5f, 8), Vector3(0, -1, 2)}) {
    Vector3 s = cam->WorldToScreenPoint(p);
    ASSERT_GT(s.z, 0.0f);
    Ray ray = cam->ScreenPointToRay({s.x, s.y});
    // The ray passes through the point.
    Vector3 toP = p - ray.origin;
    // Projecting onto the direction gives the nearest point on the ray, provided the direction has
    // unit length. What is left over is the distance to the ray.
    Vector3 along = ray.direction * glm::dot(toP, ray.direction);
    EXPECT_LT(glm::length(toP - along), 1e-3f);
    EXPECT_LT(glm::length(cam->ScreenToWorldPoint(s) - p), 1e-3f);
  }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
  EXPECT_FLOAT_EQ(cam->effectiveAspect(), 540.0f / 960.0f);
  screen->SetWindowSize(1000, 500);
  EXPECT_FLOAT_EQ(cam->effectiveAspect(), 2.0f);
  // A positive aspect overrides the one taken from the window.
  cam->aspect = 1.0f;
  EXPECT_FLOAT_EQ(cam->effectiveAspect(), 1.0f);
}

}  // namespace
}  // namespace engine::test
