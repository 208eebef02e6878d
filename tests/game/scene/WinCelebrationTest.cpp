// A won level celebrates: confetti goes off over the whole interface the
// moment the model is gone, and takes itself away a few seconds later.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/flow/LevelManager.h"
#include "game/panels/LevelWinCelebration.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

TEST_F(GameSceneFixture, AWonLevelThrowsConfettiOverTheInterface) {
  Open(/*autoplay=*/true);
  LevelWinCelebration& celebration = *scene.effects.celebration;
  ASSERT_TRUE(StepUntil([&] { return celebration.celebrations > 0; }, 60 * 60));
  EXPECT_TRUE(scene.levelManager->CurrentLevelFinished);
  engine::SceneObject* confetti = rt.scene().Find("WinningConfetti");
  ASSERT_NE(confetti, nullptr);
  EXPECT_EQ(confetti->transform().parent(), &scene.canvas->transform());
  EXPECT_EQ(confetti->transform().GetSiblingIndex(), scene.canvas->transform().childCount() - 1)
      << "over everything, the reward panel included";
  Step(60 * 7);
  EXPECT_EQ(rt.scene().Find("WinningConfetti"), nullptr);
  EXPECT_EQ(celebration.celebrations, 1) << "once for one win";
}

}  // namespace
}  // namespace kestrabo::test
