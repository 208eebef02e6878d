#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/math/Euler.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine::test {
namespace {

using RectLayoutTest = UiFixture;

// Canvas scale and size on phones, tablets and the desktop window.
TEST_F(RectLayoutTest, CanvasScalesFromThePortraitReference) {
  struct Case {
    int w, h;
    Canvas::ScreenMatchMode mode;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, Canvas::ScreenMatchMode::Expand, 0, 1.0f},
      {540, 960, Canvas::ScreenMatchMode::Expand, 0, 0.5f},
      {1080, 2340, Canvas::ScreenMatchMode::Expand, 0, 1.0f},            // tall phone: width decides
      {1536, 2048, Canvas::ScreenMatchMode::Expand, 0, 2048.0f / 1920},  // tablet: height decides
      {1080, 2340, Canvas::ScreenMatchMode::Shrink, 0, 2340.0f / 1920},
      {1080, 2340, Canvas::ScreenMatchMode::MatchWidthOrHeight, 0, 1.0f},
      {1080, 2340, Canvas::ScreenMatchMode::MatchWidthOrHeight, 1, 2340.0f / 1920},
      {2160, 960, Canvas::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.0f},  // 2 x 0.5 blends to 1
      {0, 0, Canvas::ScreenMatchMode::Expand, 0, 1.0f},                      // minimised window: no division by zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << int(c.mode));
    canvas->screenMatchMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    es->SetScreenSize(c.w, c.h);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(canvas->size().x, c.w / c.scale, 1e-2f);
    EXPECT_EQ(canvas->pixelRect(), Rect(0, 0, float(c.w), float(c.h)));
  }
}

// Anchors and pivots resolve to the right screen rectangles when the screen
// size changes: corner-anchored elements keep their margins, stretched ones
// follow the canvas, centred ones stay centred.
TEST_F(RectLayoutTest, AnchorsAndPivotsResolveOnEveryScreen) {
  RectTransform& corner = Element("corner", nullptr, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
  RectTransform& topRight = Element("topRight", nullptr, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50});
  RectTransform& stretch = Element("stretch", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100});
  RectTransform& centre = Element("centre", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  RectTransform& topBar = Element("topBar", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 120});
  RectTransform& nested = Element("nested", &stretch.gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 10}, {50, 50});

  struct Screen {
    int w, h;
    float scale;
  };
  for (Screen s : {Screen{1080, 1920, 1.0f}, Screen{540, 960, 0.5f}, Screen{1080, 2340, 1.0f},
                   Screen{1536, 2048, 2048.0f / 1920}}) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    es->SetScreenSize(s.w, s.h);
    rt.Step();
    const float W = s.w / s.scale, H = s.h / s.scale;  // canvas units
    auto px = [&](float x, float y, float w, float h) {
      return Rect(x * s.scale, y * s.scale, w * s.scale, h * s.scale);
    };
    ExpectRectNear(corner.screenRect(), px(10, 20, 100, 50));
    ExpectRectNear(topRight.screenRect(), px(W - 110, H - 70, 100, 50));
    ExpectRectNear(stretch.screenRect(), px(20, 50, W - 40, H - 100));
    ExpectRectNear(centre.screenRect(), px(W / 2 - 100, H / 2 - 50, 200, 100));
    ExpectRectNear(topBar.screenRect(), px(0, H - 150, W, 120));
    ExpectRectNear(nested.screenRect(), px(20 + (W - 40) / 2 - 25, 60, 50, 50));
    // The transform carries the pivot in screen pixels.
    EXPECT_NEAR(centre.transform().position().x, s.w / 2.0f, 0.01f);
    EXPECT_NEAR(centre.transform().position().y, s.h / 2.0f, 0.01f);
  }
}

// A panel fitted to the safe area through pixel fractions of the canvas.
TEST_F(RectLayoutTest, SafeAreaAnchorsTakePixelFractions) {
  es->SetScreenSize(1080, 2340);
  RectTransform& panel = Element("main", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  const Rect pixels = canvas->pixelRect();
  panel.anchorMin = {0, 150 / pixels.height};
  panel.anchorMax = {1, (2340 - 90) / pixels.height};
  ExpectRectNear(panel.screenRect(), Rect(0, 150, 1080, 2340 - 90 - 150));
}

TEST_F(RectLayoutTest, OffsetsAndEdgeInsetsMatchTheirRectangles) {
  RectTransform& r = Element("r", nullptr, {0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0});
  r.SetOffsetMin({30, 40});
  r.SetOffsetMax({-50, -60});
  ExpectRectNear(r.screenRect(), Rect(30, 40, 1080 - 80, 1920 - 100));
  EXPECT_NEAR(r.offsetMin().x, 30, 1e-3f);
  EXPECT_NEAR(r.offsetMax().y, -60, 1e-3f);

  r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 15, 200);
  r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 25, 80);
  ExpectRectNear(r.screenRect(), Rect(1080 - 15 - 200, 1920 - 25 - 80, 200, 80));

  RectTransform& bar = Element("bar", nullptr, {0.1f, 0}, {0.9f, 0}, {0.5f, 0.5f}, {0, 100}, {0, 40});
  bar.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  EXPECT_NEAR(bar.rect().width, 500, 1e-3f);
  EXPECT_NEAR(bar.screenRect().center().x, 540, 1e-3f);
}

// Moving either the anchored position or the transform moves the element;
// the other follows.
TEST_F(RectLayoutTest, TransformAndAnchoredPositionStayInStep) {
  RectTransform& r = Element("r", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  rt.Step();
  r.transform().SetPosition({100, 200, 0});  // e.g. a dragged handle follows the finger
  rt.Step();
  EXPECT_NEAR(r.anchoredPosition.x, 100 - 540, 1e-3f);
  EXPECT_NEAR(r.anchoredPosition.y, 200 - 960, 1e-3f);
  ExpectRectNear(r.screenRect(), Rect(50, 150, 100, 100));

  r.anchoredPosition = {10, -10};                      // e.g. a tween of the anchored position
  EXPECT_NEAR(r.screenRect().center().x, 550, 1e-3f);  // queries bring the transform along at once
  EXPECT_NEAR(r.transform().position().y, 950, 1e-3f);

  // Both changed since the last pass: the rectangle field wins.
  r.transform().SetLocalPosition({0, 0, 0});
  r.anchoredPosition = {20, 20};
  rt.Step();
  EXPECT_NEAR(r.transform().position().x, 560, 1e-3f);
}

TEST_F(RectLayoutTest, FirstPlacementHonoursAKeptWorldPosition) {
  SceneObject& obj = rt.scene().CreateObject("coin");
  obj.transform().SetPosition({300, 400, 0});
  obj.transform().SetParent(&root->transform(), true);
  auto& r = obj.AddComponent<RectTransform>();
  r.sizeDelta = {20, 20};
  rt.Step();
  EXPECT_NEAR(r.screenRect().center().x, 300, 1e-3f);
  EXPECT_NEAR(r.screenRect().center().y, 400, 1e-3f);
}

// Scale and rotation of the transform turn the rectangle on screen.
TEST_F(RectLayoutTest, ScaleAndRotationTurnTheScreenRectangle) {
  RectTransform& r = Element("r", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  r.transform().SetLocalEulerAngles({0, 0, 90});
  ExpectRectNear(r.screenRect(), Rect(540 - 50, 960 - 100, 100, 200), 0.05f);
  EXPECT_TRUE(r.ContainsScreenPoint({540, 960 + 90}));
  EXPECT_FALSE(r.ContainsScreenPoint({540 + 90, 960}));

  r.transform().SetLocalRotation(QuaternionIdentity());
  r.transform().SetLocalScale({2, 2, 1});
  ExpectRectNear(r.screenRect(), Rect(340, 860, 400, 200));
  Vector2 local;
  ASSERT_TRUE(r.ScreenPointToLocalPoint({640, 960}, local));
  EXPECT_NEAR(local.x, 50, 1e-3f);
  EXPECT_NEAR(r.LocalToScreenPoint({50, 0}).x, 640, 1e-3f);

  // A button scaled to nothing (hidden by a tween) covers no point.
  r.transform().SetLocalScale({0, 0, 0});
  EXPECT_FALSE(r.ContainsScreenPoint({540, 960}));
  EXPECT_FALSE(r.ScreenPointToLocalPoint({540, 960}, local));
}

// A strip of full-screen pages lays itself out again when the screen changes.
TEST_F(RectLayoutTest, SizeListenersHearOfEveryNewSizeOnce) {
  RectTransform& strip = Element("strip", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  std::vector<float> widths;
  strip.onDimensionsChanged.AddListener([&] {
    widths.push_back(strip.rect().width);
    strip.anchoredPosition.x = -strip.rect().width;  // show the third page
    LayoutRebuilder::ForceRebuildLayoutImmediate(strip);
  });
  rt.Step();
  rt.Step();
  es->SetScreenSize(1536, 2048);
  rt.Step();
  rt.Step();
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_NEAR(widths[0], 1080, 1e-2f);
  EXPECT_NEAR(widths[1], 1440, 1e-2f);
  EXPECT_NEAR(strip.screenRect().x, -1536, 1e-2f);
}

TEST_F(RectLayoutTest, CanvasLookupAndElementsOutsideACanvas) {
  RectTransform& a = Element("a", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform& b = Element("b", &a.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  EXPECT_EQ(b.canvas(), canvas);
  EXPECT_TRUE(canvas->isRootCanvas());

  SceneObject& loose = rt.scene().CreateObject("loose");
  auto& r = loose.AddComponent<RectTransform>();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {30, 40};
  EXPECT_EQ(r.canvas(), nullptr);
  EXPECT_EQ(r.rect().size(), Vector2(30, 40));  // no parent: the anchors span nothing
}

}  // namespace
}  // namespace engine::test
