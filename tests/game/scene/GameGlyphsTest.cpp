// The game's own texts are baked while the loading card is up: playing a
// level to its win panel draws no new glyph into the font atlas.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "game/flow/LevelManager.h"
#include "game/panels/LevelWinCelebration.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

TEST_F(GameSceneFixture, PlayingALevelToItsWinPanelBakesNoGlyph) {
  Open(/*autoplay=*/true);
  engine::FontAtlas& fonts = renderer->fonts();
  ASSERT_TRUE(fonts.loaded());
  EXPECT_EQ(fonts.pendingCount(), 0);
  const int baked = fonts.glyphCount();
  EXPECT_GT(baked, 95 + 12) << "the letters, signs and icons are there before the first frame";

  LevelWinCelebration& celebration = *scene.effects.celebration;
  ASSERT_TRUE(StepUntil([&] { return celebration.celebrations > 0; }, 60 * 60));
  Step(60 * 4);  // the reward panel counts its coins up
  EXPECT_TRUE(scene.levelManager->CurrentLevelFinished);
  EXPECT_EQ(fonts.glyphCount(), baked);
  EXPECT_EQ(fonts.pendingCount(), 0);
}

}  // namespace
}  // namespace kestrabo::test
