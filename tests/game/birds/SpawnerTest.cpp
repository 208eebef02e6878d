// The spawner's geometry: the view rectangle, the side planes the spawn
// points are moved onto, the inside test, the flight values by side, and
// the staggered pops.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "game/birds/BonusController.h"
#include "game/birds/BonusManager.h"

namespace kestrabo {
namespace {

using engine::Vector3;

// Width over height. With kFov, half the view height at depth 1 is tan(30 degrees) = 0.577 and
// half the width 0.289, so the side planes lie at |x| = 0.289 z.
constexpr float kAspect = 0.5f;
constexpr float kFov = 60.0f;

// The runtime owns the scene; camera, manager and points only borrow objects in it and dangle once
// it is emptied. Build adds to points without clearing it, so a test that builds twice must empty
// both in between.
struct Spawner : ::testing::Test {
  engine::Runtime rt;
  engine::Camera* camera = nullptr;
  BonusManager* manager = nullptr;
  std::vector<engine::Transform*> points;

  // A camera at the origin looking along +z, a manager at depth `d` and
  // spawn points at the given places.
  void Build(float d, const std::vector<Vector3>& at) {
    engine::Scene& scene = rt.scene();
    scene.BeginConstruction();
    camera = &scene.CreateObject("Camera").AddComponent<engine::Camera>();
    camera->fieldOfView = kFov;
    camera->aspect = kAspect;
    for (const Vector3& p : at) {
      engine::SceneObject& o = scene.CreateObject("Point");
      o.transform().SetPosition(p);
      points.push_back(&o.transform());
    }
    // The manager's fields are filled before EndConstruction, because the tests read its corners
    // straight after Build, without a Step.
    manager = &scene.CreateObject("BonusManager").AddComponent<BonusManager>();
    manager->myCamera = camera;
    manager->distance = d;
    manager->SpawnPoints = points;
    manager->BonusCtrl = {"Bird", [](engine::SceneObject& o) {
                            auto& c = o.AddComponent<BonusController>();
                            c.BonusTextGO = &o.scene().CreateObject("Text", &o.transform());
                          }};
    scene.EndConstruction();
  }
  // The side planes pass through the camera, so two corners on one side span a plane while the
  // camera is at the origin. The left normal points out of the view and the right one into it; the
  // sign does not matter where only a distance of zero is checked.
  Vector3 LeftNormal() const { return glm::normalize(glm::cross(manager->Corner1, manager->Corner4)); }
  Vector3 RightNormal() const { return glm::normalize(glm::cross(manager->Corner2, manager->Corner3)); }
};

TEST_F(Spawner, TheRectangleAtTheDepthSpansTheViewAndTheSpawnPointsEndOnItsSidePlanes) {
  for (const float d : {1.0f, 5.0f}) {
    SCOPED_TRACE(d);
    Spawner::TearDown();
    rt.scene().DestroyAll();
    // Build would otherwise put the new points behind pointers to destroyed objects, and the four
    // entries of wantSide would be read past their end.
    points.clear();
    // Two points start outside the view and two inside: at z = 4.5 the left plane is at x = -1.30,
    // so -3 has to move in, while at z = 2 it is at -0.58, so -0.2 has to move out.
    Build(d, {{-3.0f, 0.0f, 4.5f}, {3.0f, 0.5f, 5.5f}, {-0.2f, 1.0f, 2.0f}, {0.4f, -1.0f, 3.0f}});
    const float h = 2.0f * d * std::tan(glm::radians(kFov * 0.5f)), w = h * kAspect;
    const Vector3 expected[4] = {{-w / 2, -h / 2, d}, {w / 2, -h / 2, d}, {w / 2, h / 2, d}, {-w / 2, h / 2, d}};
    const Vector3 got[4] = {manager->Corner1, manager->Corner2, manager->Corner3, manager->Corner4};
    for (int i = 0; i < 4; ++i) EXPECT_LT(glm::distance(got[i], expected[i]), 1e-4f) << "corner " << i + 1;

    // Each point lands on the plane it was nearer to, and keeps its height
    // and stays on that side.
    const float wantSide[4] = {-1, 1, -1, 1};
    for (size_t i = 0; i < points.size(); ++i) {
      const Vector3 p = points[i]->position();
      const Vector3 n = wantSide[i] < 0 ? LeftNormal() : RightNormal();
      EXPECT_NEAR(glm::dot(n, p), 0.0f, 1e-4f) << "point " << i;
      EXPECT_GT(p.x * wantSide[i], 0.0f) << "point " << i;
      EXPECT_FALSE(manager->CheckLeftRigthCameraSide(p)) << "a point on a side plane is outside";
    }
  }
}

TEST_F(Spawner, TheInsideTestSeesTheViewBetweenTheSidePlanes) {
  Build(1.0f, {{-3.0f, 0.0f, 4.5f}});
  const float halfW = std::tan(glm::radians(kFov * 0.5f)) * kAspect;  // at depth 1
  // At z = 5 the edges are at 5 * halfW, about 1.44, so the factors 4.9 and 5.1 fall just inside
  // and just outside. The point at height 3 is above the view, whose top is at 2.89 there, and
  // still counts as inside: height is ignored.
  const struct {
    Vector3 p;
    bool inside;
  } cases[] = {
      {{0.0f, 0.0f, 5.0f}, true},           {{halfW * 4.9f, 3.0f, 5.0f}, true},
      {{-halfW * 4.9f, -2.0f, 5.0f}, true}, {{halfW * 5.1f, 0.0f, 5.0f}, false},
      {{-halfW * 5.1f, 0.0f, 5.0f}, false}, {{0.0f, 0.0f, -5.0f}, false},  // behind the camera
  };
  for (const auto& c : cases)
    EXPECT_EQ(manager->CheckLeftRigthCameraSide(c.p), c.inside) << c.p.x << ", " << c.p.y << ", " << c.p.z;
}

TEST_F(Spawner, TheCornersFollowACameraThatMovesOrTurnsAfterwards) {
  Build(2.0f, {{-3.0f, 0.0f, 4.5f}});
  const Vector3 local[2] = {manager->Corner1, manager->Corner3};
  camera->transform().SetPosition({4.0f, 1.0f, -2.0f});
  camera->transform().SetRotation(engine::QuaternionFromEuler({10.0f, 90.0f, 0.0f}));
  rt.Step();
  EXPECT_LT(glm::distance(manager->Corner1, camera->transform().TransformPoint(local[0])), 1e-4f);
  EXPECT_LT(glm::distance(manager->Corner3, camera->transform().TransformPoint(local[1])), 1e-4f);
  // Straight ahead of the turned camera is inside; where it looked before is not.
  EXPECT_TRUE(manager->CheckLeftRigthCameraSide(camera->transform().TransformPoint({0.0f, 0.0f, 6.0f})));
  // Six units along +z from the camera's new place, which the turn of 90 degrees has put off to
  // its side.
  EXPECT_FALSE(manager->CheckLeftRigthCameraSide({4.0f, 1.0f, 4.0f}));
}

TEST_F(Spawner, ABirdFromTheRightFliesLeftAndTurnedRoundABirdFromTheLeftFliesRightSlower) {
  Build(1.0f, {{-3.0f, 0.0f, 4.5f}, {3.0f, 0.0f, 4.5f}});
  // Point 0 is on the left, point 1 on the right. The right-hand bird is turned by 180 degrees and
  // its text by another 180 within it, which cancels out, so the text faces the same way for both.
  const struct {
    int point;
    float speed, textYaw, birdYaw;
  } cases[] = {{0, 0.25f, 0.0f, 0.0f}, {1, -1.0f, 180.0f, 180.0f}};
  for (const auto& c : cases) {
    BonusController* bird = manager->SpawnBird(*points[static_cast<size_t>(c.point)]);
    ASSERT_NE(bird, nullptr);
    EXPECT_FLOAT_EQ(bird->movingSpeed, c.speed);
    EXPECT_FLOAT_EQ(bird->speedUpDown, 0.5f);
    EXPECT_FLOAT_EQ(bird->distanceUpDown, 1.0f);
    EXPECT_NEAR(bird->BonusTextGO->transform().localEulerAngles().y, c.textYaw, 1e-3f);
    EXPECT_NEAR(bird->transform().eulerAngles().y, c.birdYaw, 1e-3f);
    EXPECT_EQ(bird->transform().parent(), &camera->transform());
    EXPECT_GE(bird->RandomOffset, -0.5f);
    EXPECT_LE(bird->RandomOffset, 0.5f);
  }
}

// Each delay is the bird's own draw plus the one draw before it, not a running total: 0.2, 0.1,
// 0.25 gives 0.2, then 0.1 + 0.2 = 0.3, then 0.25 + 0.1 = 0.35, where a total would reach 0.55.
TEST(PopDelays, EachBirdWaitsItsOwnDrawPlusThePreviousOne) {
  const struct {
    std::vector<float> draws, delays;
  } cases[] = {
      {{0.2f, 0.1f, 0.25f}, {0.2f, 0.3f, 0.35f}},
      {{0.1f}, {0.1f}},
      {{}, {}},
      {{0.25f, 0.25f, 0.25f, 0.25f}, {0.25f, 0.5f, 0.5f, 0.5f}},
  };
  for (const auto& c : cases) {
    const std::vector<float> got = BonusManager::PopDelays(c.draws);
    ASSERT_EQ(got.size(), c.delays.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.delays[i]) << i;
  }
}

}  // namespace
}  // namespace kestrabo
