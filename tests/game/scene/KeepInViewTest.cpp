// A bird's floating reward ("+AMMO") stays where it can be read: clear of
// the sides of the view and under the banner and top bar.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/scene/KeepInView.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

struct InView : GameSceneFixture {};

TEST_F(InView, AWordAtTheEdgeIsBroughtInAndOneInsideIsLeftAlone) {
  Open();
  ASSERT_TRUE(StepUntil([&] { return scene.constructor->CurrentModelVoxelsCount > 0; }, 60 * 15));
  engine::Camera& camera = *scene.camera;
  engine::SceneObject& word = rt.scene().CreateObject("Word");
  KeepInView& keep = word.AddComponent<KeepInView>();
  const engine::Vector2 size = camera.pixelSize();
  const struct {
    float x, y;  // viewport
    float wantX, wantY;
  } cases[] = {{0.98f, 0.5f, 1.0f - keep.side, 0.5f}, {0.01f, 0.95f, keep.side, keep.top}, {0.5f, 0.4f, 0.5f, 0.4f}};
  for (const auto& c : cases) {
    word.transform().SetPosition(camera.ScreenToWorldPoint({c.x * size.x, c.y * size.y, 12.0f}));
    Step();
    const engine::Vector3 v = camera.WorldToViewportPoint(word.transform().position());
    EXPECT_NEAR(v.x, c.wantX, 1e-3f) << c.x << "," << c.y;
    EXPECT_NEAR(v.y, c.wantY, 1e-3f) << c.x << "," << c.y;
    EXPECT_NEAR(v.z, 12.0f, 1e-3f) << "at the same depth";
  }
}

}  // namespace
}  // namespace kestrabo::test
