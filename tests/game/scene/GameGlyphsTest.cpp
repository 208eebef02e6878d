// The game's own texts are baked behind the loading card: the first
// screen's letters before the first frame, the rest a few a frame, and
// playing a level to its win panel then draws no new glyph into the atlas.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "game/flow/LevelManager.h"
#include "game/panels/LevelWinCelebration.h"
#include "game/scene/GlyphBaker.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

TEST_F(GameSceneFixture, TheGlyphsAreBakedBehindTheCardAndALevelToItsWinPanelBakesNoMore) {
  Open(/*autoplay=*/true);
  engine::FontAtlas& fonts = renderer->fonts();
  ASSERT_TRUE(fonts.loaded());
  for (const char c : std::string("0123456789/ GOT IT Pull the slingshot back")) {
    const engine::FontAtlas::Glyph* g = fonts.Find(static_cast<uint32_t>(c));
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->pending) << "'" << c << "' of the first screen is there before the first frame";
  }
  engine::SceneObject* bakerObject = rt.scene().Find("GlyphBaker");
  ASSERT_NE(bakerObject, nullptr);
  const GlyphBaker& baker = *bakerObject->GetComponent<GlyphBaker>();
  ASSERT_TRUE(StepUntil([&] { return baker.done(); }, 60 * 3)) << "every other glyph within three seconds";
  EXPECT_FALSE(baker.enabled()) << "done, it costs no frame anything";
  const int baked = fonts.glyphCount();
  EXPECT_GT(baked, 95 + 12 + 100) << "the letters, signs and icons";

  LevelWinCelebration& celebration = *scene.effects.celebration;
  ASSERT_TRUE(StepUntil([&] { return celebration.celebrations > 0; }, 60 * 60));
  Step(60 * 4);  // the reward panel counts its coins up
  EXPECT_TRUE(scene.levelManager->CurrentLevelFinished);
  EXPECT_EQ(fonts.glyphCount(), baked);
  EXPECT_EQ(fonts.pendingCount(), 0);
}

}  // namespace
}  // namespace kestrabo::test
