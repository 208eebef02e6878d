// The demonstration's hand and target ring are on screen while the aim
// moves toward the ring: both are gone once the demonstration is over,
// whichever way it ended.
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

TEST(DemonstrationRing, TheHandAndTheRingShowWhileTheAimMovesAndAreGoneAfterOkOrAPull) {
  for (const bool byPull : {false, true}) {
    SCOPED_TRACE(byPull ? "a pull" : "OK");
    test::GameSceneHarness f;
    std::string why;
    ASSERT_TRUE(f.Init(why)) << why;
    f.Open();
    TutorialManager& tutorial = *f.scene.tutorial.manager;
    const engine::SceneObject& ring = tutorial.RotatingPosition->gameObject();
    const engine::Transform& hand = *tutorial.ShowHandImage;
    ASSERT_TRUE(f.StepUntil([&] { return tutorial.Demonstrating(); }, 60 * 10));
    EXPECT_FALSE(ring.activeSelf()) << "not before the aim sets off";
    ASSERT_TRUE(f.StepUntil([&] { return f.scene.aim->Dragging; }, 60 * 5));
    f.Step(60 * 2);
    EXPECT_TRUE(ring.activeSelf()) << "while the aim moves toward it";
    EXPECT_TRUE(hand.gameObject().activeSelf());
    EXPECT_EQ(hand.localScale(), engine::Vector3(1.0f)) << "the hand has grown in";
    if (byPull) {
      const engine::Vector2 handle = f.scene.aim->GetComponent<engine::RectTransform>()->screenRect().center();
      f.events->PointerDown(4, handle);
      f.Step();
      f.events->PointerUp(4, handle);
    } else {
      tutorial.myTutorialPanel->PressOKutton();
    }
    ASSERT_TRUE(f.StepUntil([&] { return !tutorial.Demonstrating(); }, 60 * 10));
    f.Step(60);  // after a pull the hand shrinks away as the player aims
    EXPECT_FALSE(ring.activeSelf());
    EXPECT_FALSE(hand.gameObject().activeSelf());
  }
}

}  // namespace
}  // namespace kestrabo
