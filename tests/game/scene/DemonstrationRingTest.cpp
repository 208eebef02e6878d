// The demonstration's target ring is on screen only while the aim moves
// toward it: it is gone once the demonstration is over, whichever way it
// ended.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/TutorialManager.h"
#include "game/panels/UITutorialPanel.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo {
namespace {

TEST(DemonstrationRing, ShowsWhileTheAimMovesToItAndIsGoneAfterOkOrAPull) {
  for (const bool byPull : {false, true}) {
    SCOPED_TRACE(byPull ? "a pull" : "OK");
    test::GameSceneHarness f;
    std::string why;
    ASSERT_TRUE(f.Init(why)) << why;
    f.Open();
    TutorialManager& tutorial = *f.scene.tutorial.manager;
    const engine::SceneObject& ring = tutorial.RotatingPosition->gameObject();
    ASSERT_TRUE(f.StepUntil([&] { return tutorial.Demonstrating(); }, 60 * 10));
    EXPECT_FALSE(ring.activeSelf()) << "not before the aim sets off";
    ASSERT_TRUE(f.StepUntil([&] { return f.scene.aim->Dragging; }, 60 * 5));
    f.Step(60 * 2);
    EXPECT_TRUE(ring.activeSelf()) << "while the aim moves toward it";
    if (byPull) {
      const engine::Vector2 handle = f.scene.aim->GetComponent<engine::RectTransform>()->screenRect().center();
      f.events->PointerDown(4, handle);
      f.Step();
      f.events->PointerUp(4, handle);
    } else {
      tutorial.myTutorialPanel->PressOKutton();
    }
    ASSERT_TRUE(f.StepUntil([&] { return !tutorial.Demonstrating(); }, 60 * 10));
    f.Step(30);
    EXPECT_FALSE(ring.activeSelf());
  }
}

}  // namespace
}  // namespace kestrabo
