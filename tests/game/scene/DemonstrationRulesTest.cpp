// The aiming demonstration gives the touches back only once the handle
// stands exactly where it began: never while it is still gliding home.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/TutorialManager.h"
#include "game/panels/UITutorialPanel.h"
#include "game/shooting/UIDrag.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo {
namespace {

TEST(Demonstration, TheTouchesComeBackOnlyOnceTheHandleIsBack) {
  test::GameSceneHarness f;
  std::string why;
  ASSERT_TRUE(f.Init(why)) << why;
  f.Open();
  TutorialManager& tutorial = *f.scene.tutorial.manager;
  ASSERT_TRUE(f.StepUntil([&] { return tutorial.Demonstrating() && f.scene.aim->Dragging; }, 60 * 10));
  const engine::CanvasGroup& touches = *tutorial.GlobalCanvasGroup;
  // A long pull, so the way home takes a while.
  f.Step(60 * 6);
  ASSERT_FALSE(touches.blocksRaycasts);

  tutorial.myTutorialPanel->PressOKutton();
  int framesAway = 0;
  bool back = false;
  for (int i = 0; i < 60 * 10 && tutorial.Demonstrating(); ++i) {
    f.Step();
    const bool home = f.scene.aim->transform().position() == tutorial.InitialPosition;
    if (!home) ++framesAway;
    if (touches.blocksRaycasts || touches.interactable) {
      ASSERT_TRUE(home) << "touches given back with the handle still away, frame " << i;
      back = true;
    }
  }
  EXPECT_TRUE(back);
  EXPECT_FALSE(tutorial.Demonstrating());
  EXPECT_GT(framesAway, 60) << "the handle had a long way home: the test means something";
}

}  // namespace
}  // namespace kestrabo
