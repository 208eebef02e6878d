#include <gtest/gtest.h>

#include "engine/render/FrameData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

// The interface pass: one batch of quads from every canvas's draw list.
struct InterfacePassTest : RenderFixture {
  std::shared_ptr<EventSystem> events;
  Transform* canvas = nullptr;

  InterfacePassTest() {
    events = EventSystem::Install(rt);
    // The event system is given the screen size separately; it is set to the same 540 x 960 that
    // the expected positions assume.
    events->SetScreenSize(540, 960);
    SceneObject& c = rt.scene().CreateObject("Canvas");
    c.AddComponent<RectTransform>();
    c.AddComponent<Canvas>();
    canvas = &c.transform();
  }

  // A 200 x 100 canvas-unit box with its lower-left corner at (x, y).
  SceneObject& Box(Transform* parent, float x, float y) {
    SceneObject& o = rt.scene().CreateObject("box", parent);
    auto& r = o.AddComponent<RectTransform>();
    // With anchors and pivot at zero, the position is measured from the parent's lower-left corner
    // and sizeDelta is the full size, with nothing added from the parent.
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = {x, y};
    r.sizeDelta = {200, 100};
    return o;
  }

  // The returned reference points into the renderer's current frame, so finish all changes to the
  // scene before calling, and do not rely on it after another step.
  const std::vector<UiVertex>& Vertices() {
    rt.Step();
    return renderer->frame().uiVertices;
  }
};

TEST_F(InterfacePassTest, ImagesBecomeQuadsInScreenPixelsWithTheirShapeAndFill) {
  auto& plain = Box(canvas, 100, 200).AddComponent<Image>();
  plain.color = {1, 0, 0, 1};
  plain.cornerRadius = 20;
  auto& bar = Box(canvas, 100, 400).AddComponent<Image>();
  bar.type = Image::Type::Filled;
  bar.fillAmount = 0.25f;
  bar.fillOrigin = 1;
  auto& ring = Box(canvas, 100, 600).AddComponent<Image>();
  ring.type = Image::Type::Filled;
  ring.fillMethod = Image::FillMethod::Radial360;
  ring.fillAmount = 0.5f;
  ring.fillClockwise = false;
  Box(canvas, 100, 800).AddComponent<Image>().color.a = 0.0f;  // invisible: not drawn

  const auto& v = Vertices();
  // Three visible images give 18 vertices in creation order: the plain box starts at 0, the bar at
  // 6 and the ring at 12. The fully transparent box adds none.
  ASSERT_EQ(v.size(), 18u);
  EXPECT_EQ(renderer->stats().uiQuads, 3);
  // The canvas is scaled by half (540 x 960 against 1080 x 1920).
  EXPECT_FLOAT_EQ(v[0].position.x, 50.0f);
  EXPECT_FLOAT_EQ(v[0].position.y, 100.0f);
  // Vertex 2 is the corner opposite vertex 0: (100 + 200) / 2 = 150 across and (200 + 100) / 2 =
  // 150 up.
  EXPECT_FLOAT_EQ(v[2].position.x, 150.0f);
  EXPECT_FLOAT_EQ(v[2].position.y, 150.0f);
  // The corner radius is scaled like the positions, from 20 to 10. The half size is (50, 25),
  // because the 200 x 100 box covers 100 x 50 pixels.
  EXPECT_FLOAT_EQ(v[0].radius, 10.0f);
  EXPECT_EQ(v[0].half, Vector2(50, 25));
  EXPECT_EQ(v[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(v[6].mode, kUiRect);
  EXPECT_EQ(v[6].params, Vector4(0.25f, 0.0f, 1.0f, 0.0f));  // from the right
  EXPECT_EQ(v[12].mode, kUiRadial);
  EXPECT_EQ(v[12].params, Vector4(0.5f, 0.75f, 1.0f, 0.0f));  // from the bottom, counter-clockwise
  EXPECT_EQ(renderer->stats().drawCalls, 1);                  // no camera: only the interface
}

TEST_F(InterfacePassTest, GroupAlphaReachesEverythingUnderIt) {
  SceneObject& group = Box(canvas, 0, 0);
  // The group's own box has no image, so the six vertices belong to the child. Its alpha becomes
  // 0.5 x 0.8 = 0.4.
  group.AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& child = Box(&group.transform(), 10, 10).AddComponent<Image>();
  child.color = {1, 1, 1, 0.8f};
  const auto& v = Vertices();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_NEAR(v[0].color.a, 0.4f, 1e-6f);
}

TEST_F(InterfacePassTest, TextsAndIconsUseTheGlyphAtlas) {
  auto& label = Box(canvas, 0, 0).AddComponent<Text>();
  label.text = "Hi";
  label.fontSize = 60;
  auto& plainLabel = Box(canvas, 0, 300).AddComponent<Text>();
  plainLabel.text = "ok";
  plainLabel.outline = false;
  Box(canvas, 0, 600).AddComponent<Image>().sprite = "icon:star";
  Box(canvas, 0, 900).AddComponent<Image>().sprite = "icon:not-an-icon";
  // As a game does behind its loading screen; glyphs met later trickle in
  // within the frame's bake budget.
  renderer->fonts().BakeCommonGlyphs();
  const auto& v = Vertices();
  // "Hi": two glyphs with two shadows; "ok": two glyphs; the star and its shadow.
  EXPECT_EQ(v.size(), (4 + 2 + 2) * 6u);
  for (const UiVertex& x : v) EXPECT_EQ(x.mode, kUiGlyph);
  ASSERT_NE(renderer->frame().fontAtlas, nullptr);
  // The text measurer now reads the real font.
  EXPECT_GT(label.preferredWidth(), 0.0f);
}

TEST_F(InterfacePassTest, AHalfResolutionDrawsTheInterfaceAtHalfSize) {
  Box(canvas, 100, 200).AddComponent<Image>();
  // 270 x 480 is half the window, on top of the canvas scale of one half: x goes from 100 to 25
  // and y from 200 to 50.
  screen->SetResolution(270, 480);
  const auto& v = Vertices();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(renderer->frame().targetSize, Vector2Int(270, 480));
  EXPECT_FLOAT_EQ(v[0].position.x, 25.0f);
  EXPECT_FLOAT_EQ(v[0].position.y, 50.0f);
}

}  // namespace
}  // namespace engine::test
