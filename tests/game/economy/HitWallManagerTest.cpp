/*
 * Checks where the hit wall is placed inside a model and when it is hidden, and tries the
 * manager's development shortcuts. Values hands over the wall's strength and the model's box;
 * CalculateLocalHitWallPositions then combines them with a hit point and the camera's direction.
 * Its results are read from the manager's fields and from the wall's transform and active flag.
 * The values must come before the positions, because the depth depends on both the strength and
 * the box.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/economy/HitWallManager.h"
#include "game/economy/SaveLoadManager.h"

namespace kestrabo {
namespace {

using engine::Vector3;

// Compares axis by axis with a tolerance, since directions made from camera angles carry rounding
// errors.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// A model 2 x 2 x 4 around (0, 1, 0) seen by a camera behind it, looking
// along +z and down at it.
struct HitWall : ::testing::Test {
  engine::Runtime rt;
  HitWallManager* manager = nullptr;
  engine::BoxCollider* wall = nullptr;
  engine::Camera* camera = nullptr;

  HitWall() {
    engine::Renderer::Install(rt);
    engine::SceneObject& cam = rt.scene().CreateObject("camera");
    cam.transform().SetPosition(Vector3(0, 6, -12));
    // The downward tilt of 25 degrees has to disappear from the wall's direction, which is
    // expected to be level.
    cam.transform().SetEulerAngles(Vector3(25, 0, 0));
    camera = &cam.AddComponent<engine::Camera>();
    wall = &rt.scene().CreateObject("wall").AddComponent<engine::BoxCollider>();
    manager = &rt.scene().CreateObject("hit wall").AddComponent<HitWallManager>();
    // Set before the first step, so the manager already has its wall when it starts running.
    manager->LocalHitWall = wall;
    rt.Step();
  }
  // Only the third component varies between tests. The first comes back as the expected power
  // level, 20; the box is centre and full size.
  void Values(float local) {
    manager->UpdateHitWallValues(engine::Vector4(20, 10, local, 0.5f),
                                 engine::Bounds(Vector3(0, 1, 0), Vector3(2, 2, 4)));
  }
  bool Shown() const { return wall->gameObject().activeSelf(); }
};

TEST_F(HitWall, KeepsTheLocalValuesAndTheModelsBox) {
  Values(0.4f);
  EXPECT_FLOAT_EQ(manager->LocalHitWallValue, 0.4f);
  EXPECT_FLOAT_EQ(manager->LocalExpectedPowerLevelToPass, 20.0f);
  EXPECT_EQ(manager->ModelBbox.center, Vector3(0, 1, 0));
  EXPECT_EQ(manager->ModelBbox.size(), Vector3(2, 2, 4));
}

TEST_F(HitWall, TheWallGoesDeeperWithMorePower) {
  struct Case {
    float local;
    float depth;  // front face behind the hit point, world units (model depth 4)
  };
  // The depths fit 4 x (0.3 + 0.4 x local) with local capped at 1: for 0.5 that is 4 x 0.5 = 2.0,
  // and 1.7 gives the same 2.8 as 1.
  const Case cases[] = {{0.0f, 1.2f}, {0.5f, 2.0f}, {1.0f, 2.8f}, {1.7f, 2.8f}};
  for (const Case& c : cases) {
    Values(c.local);
    // Switched on before each case, so the visibility check does not depend on the case before.
    wall->gameObject().SetActive(true);
    manager->CalculateLocalHitWallPositions(Vector3(0.5f, 1.7f, -2.0f), false);
    ExpectNear(manager->DirNorm, Vector3(0, 0, 1), "level view direction");
    // The height comes from the box's centre, 1, and not from the hit's 1.7, while x and z start
    // at the hit.
    ExpectNear(manager->posA, Vector3(0.5f, 1, -2 + c.depth), "front face at the centre's height");
    // The collider is placed by its centre, half the model's depth of 4 behind its front face,
    // hence the extra 2.
    ExpectNear(wall->transform().localPosition(), Vector3(0.5f, 1, -2 + 2 + c.depth), "wall centre");
    // Lies 0.3 x 4 = 1.2 behind the model's centre and does not move with the hit. Even the
    // deepest front face, at -2 + 2.8 = 0.8, is still before it.
    ExpectNear(manager->posb, Vector3(0, 1, 1.2f), "comparison point");
    EXPECT_EQ(wall->size(), Vector3(2, 2, 4));
    EXPECT_EQ(manager->HitPosition, Vector3(0.5f, 1.7f, -2.0f));
    EXPECT_TRUE(Shown()) << "the front face lies before the comparison point";
  }
}

TEST_F(HitWall, AHitNearTheBackOrAOneHitWinHidesTheWall) {
  Values(0.0f);
  // The front face would be at 1.5 + 1.2 = 2.7, beyond the comparison point at 1.2, so the wall is
  // hidden.
  manager->CalculateLocalHitWallPositions(Vector3(0, 1, 1.5f), false);
  EXPECT_FALSE(Shown());
  manager->CalculateLocalHitWallPositions(Vector3(0, 1, -2), false);
  EXPECT_TRUE(Shown());
  // Same hit as before, where the front face at -0.8 kept the wall visible; only the flag hides it
  // now.
  manager->CalculateLocalHitWallPositions(Vector3(0, 1, -2), true);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(manager->HitPosition, Vector3(0, 1, -2));
}

TEST_F(HitWall, TheWallFollowsTheHorizontalViewingDirection) {
  Values(0.0f);
  // Seen from the side the box is only 2 deep, which would give 0.6. The expected 1.2 shows that
  // the z size of 4 is used whatever the direction.
  camera->transform().SetEulerAngles(Vector3(30, 90, 0));
  manager->CalculateLocalHitWallPositions(Vector3(-1, 1, 0), false);
  ExpectNear(manager->DirNorm, Vector3(1, 0, 0), "turned a quarter");
  ExpectNear(manager->posA, Vector3(-1 + 1.2f, 1, 0), "the depth still comes from the box's z size");
  // Straight down there is no horizontal direction: the last one stays.
  camera->transform().SetEulerAngles(Vector3(90, 0, 0));
  manager->CalculateLocalHitWallPositions(Vector3(-1, 1, 0), false);
  ExpectNear(manager->DirNorm, Vector3(1, 0, 0), "kept");
}

// The jump needs a store and an application object, so both are installed before the manager is
// asked for it.
TEST_F(HitWall, TheLevelJumpIsADevelopmentAid) {
  auto prefs = std::shared_ptr<engine::PlayerPrefs>(engine::PlayerPrefs::OpenInMemory());
  rt.SetPrefs(prefs);
  auto app = std::make_shared<engine::Application>(rt);
  rt.SetApplication(app);
  auto& save = rt.scene().CreateObject("save").AddComponent<SaveLoadManager>();
  manager->SaveLoadForTesting = &save;
  manager->LevelValue = 23;
  manager->SetLevel = true;
  rt.Step();
  EXPECT_EQ(save.LastSavedData->GameLevel, 0) << "not in a release build";

  // SetLevel is not set again: the request refused in the step before is still pending and is
  // carried out now.
  app->isDevelopmentBuild = true;
  rt.Step();
  EXPECT_FALSE(manager->SetLevel) << "one shot";
  EXPECT_EQ(save.LastSavedData->GameLevel, 23);
  // Read back from the store, because the jump must be saved as well as applied in memory.
  EXPECT_EQ(SaveLoadManager::LoadBinaryFromString(prefs->GetString("SaveableData"))->GameLevel, 23);
  EXPECT_EQ(save.LastSavedData->CollectedSkins, std::vector<int32_t>{0}) << "and the values are pushed out again";

  // Drops the record in memory together with the stored one.
  manager->ClearData();
  EXPECT_EQ(save.LastSavedData, nullptr);
  EXPECT_FALSE(prefs->HasKey("SaveableData"));
}

}  // namespace
}  // namespace kestrabo
