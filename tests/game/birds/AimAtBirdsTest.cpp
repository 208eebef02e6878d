// A player can bring a bird down by hand: with the handle in the bottom
// third of the screen the aim reaches every part of the band where birds
// fly, and where it meets no bird the marker stands at the birds' depth,
// so a shot can be aimed ahead of one.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/shooting/AutoRotator.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo {
namespace {

using engine::Vector2;
using engine::Vector3;

struct AimAtBirds : test::GameSceneFixture {
  UIDrag* aim = nullptr;
  engine::Camera* camera = nullptr;
  Vector2 anchorScreen{0.0f};
  Vector3 anchorWorld{0.0f};

  void SetUp() override {
    GameSceneFixture::SetUp();
    ASSERT_TRUE(OpenWithTheViewStill());
    // The sky of a bird season: no model in the way.
    scene.constructor->ModelVoxelsParent->gameObject().SetActive(false);
    Step(2);
    aim = scene.aim;
    camera = scene.camera;
    anchorScreen = aim->ParentGo->gameObject().GetComponent<engine::RectTransform>()->screenRect().center();
    anchorWorld = aim->ParentGo->position();
  }

  // Where the aim lands with the handle's centre at a screen pixel, as the
  // slingshot finds it each frame.
  Vector3 AimPoint(const Vector2& px) {
    const Vector3 from = aim->ConvertPos(anchorWorld + Vector3(px - anchorScreen, 0.0f));
    const Vector3 toward = aim->CalculateTarget(from, aim->ConvertPos(anchorWorld));
    return aim->CalculateTargetPositionWithSphereCast(aim->AimRayOrigin(), toward, aim->AimRayLength(from));
  }
};

TEST_F(AimAtBirds, EveryPartOfTheBirdsBandIsReachableFromTheBottomThirdAndTheMarkerStandsThere) {
  const engine::Transform& cam = camera->transform();
  const float depth = 5.0f;  // the middle of the spawn points' depths
  const float halfWidth = depth * std::tan(glm::radians(camera->fieldOfView * 0.5f)) * camera->effectiveAspect();
  for (const float fx : {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f})
    for (const float y : {-1.4f, 0.0f, 1.4f}) {  // the wave and its offset
      const Vector3 target = cam.TransformPoint({fx * halfWidth, y, depth});
      const Vector2 goal(camera->WorldToScreenPoint(target));
      float best = 1e9f;
      Vector3 landed(0.0f);
      bool met = false;
      for (float py = 2.0f; py <= 320.0f; py += 3.0f)
        for (float px = 2.0f; px <= 538.0f; px += 3.0f) {
          const Vector3 p = AimPoint({px, py});
          const float d = glm::distance(Vector2(camera->WorldToScreenPoint(p)), goal);
          if (d < best) {
            best = d;
            landed = p;
            met = aim->Hitted;
          }
        }
      SCOPED_TRACE(testing::Message() << "x " << fx << " of the half width, y " << y);
      EXPECT_LT(best, 6.0f) << "pixels off";
      EXPECT_TRUE(met) << "the marker shows";
      EXPECT_LT(glm::distance(landed, target), 0.1f) << "the shot lands at the birds' depth";
    }
}

}  // namespace
}  // namespace kestrabo
