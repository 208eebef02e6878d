/*
 * Checks sliders, buttons, text measuring, canvas groups and the canvas draw list on the shared UI
 * fixture. The scene tests build elements, change their state or send pointer input, and step the
 * runtime so that layout, events and drawing catch up. Results are read from screen rectangles,
 * fill amounts, listener calls and draw items. Press and UpdateVisuals are also checked without a
 * step, since their effect must show as soon as they return.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

using WidgetsTest = UiFixture;

TEST_F(WidgetsTest, SliderFillFollowsTheValueAndStaysInsideTheBar) {
  RectTransform& bar = Element("bar", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 40});
  auto& slider = bar.gameObject().AddComponent<Slider>();
  // Anchors from 0 to 1 with a zero sizeDelta stretch the fill over the whole bar, so a full
  // slider is as wide as the bar's 400.
  RectTransform& fill = Element("fill", &bar.gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  fill.gameObject().AddComponent<Image>();
  slider.fillRect = &fill;

  struct Case {
    float value, max;
    float width;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The width is 400 times value over maximum, held between 0 and 400: 37.8 of 120 gives 126, 2 of
  // 1 stops at 400 and -1 of 1 at 0. NaN and a zero maximum count as empty, infinity as full.
  for (Case c : {Case{37.8f, 120, 400 * 37.8f / 120}, Case{0, 1, 0}, Case{1, 1, 400}, Case{2, 1, 400}, Case{-1, 1, 0},
                 Case{nan, 1, 0}, Case{inf, 1, 400}, Case{0, 0, 0} /* progress of an empty model */}) {
    SCOPED_TRACE(testing::Message() << c.value << "/" << c.max);
    slider.maxValue = c.max;
    slider.value = c.value;
    rt.Step();
    ExpectRectNear(fill.screenRect(), Rect(100, 100, c.width, 40), 0.01f);
  }

  slider.direction = Slider::Direction::RightToLeft;
  slider.maxValue = 1;
  slider.value = 0.25f;
  slider.UpdateVisuals();  // at once, without a pass
  // From the right, a quarter of 400 is 100, so the fill runs from x 400 to the bar's right edge
  // at 500.
  ExpectRectNear(fill.screenRect(), Rect(400, 100, 100, 40));

  // A Filled image shows the value through its fill amount instead.
  Image& img = *fill.GetComponent<Image>();
  img.type = Image::Type::Filled;
  slider.value = 0.6f;
  rt.Step();
  EXPECT_FLOAT_EQ(img.fillAmount, 0.6f);
}

TEST_F(WidgetsTest, ClickListenersRunInOrderAndMayChangeTheList) {
  Button& b = Box("b", nullptr, 0, 0, 100, 100).gameObject().AddComponent<Button>();
  std::vector<int> calls;
  // Declared before the listener and captured by reference, because the id is known only after
  // AddListener returns; the lambda reads it at click time.
  int second = 0;
  b.AddListener([&] { calls.push_back(1); });
  second = b.onClick.AddListener([&] {
    calls.push_back(2);
    b.RemoveListener(second);
    b.AddListener([&] { calls.push_back(3); });
  });
  es->Tap(0, {50, 50});
  rt.Step();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));  // changes wait for the next click
  b.Press();
  // The second click finds listener 2 gone and 3 in its place, so it adds 1 and 3.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 3}));
  b.RemoveAllListeners();
  b.Press();
  EXPECT_EQ(b.onClick.listenerCount(), 0);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(WidgetsTest, ButtonsIgnoreClicksWhileInactiveOrDisabled) {
  Image& img = Box("b", nullptr, 0, 0, 100, 100);
  Button& b = img.gameObject().AddComponent<Button>();
  int clicks = 0;
  b.AddListener([&] { ++clicks; });
  // Two separate conditions are tried in turn: a disabled button on an active object, then an
  // enabled button on an inactive one. Either alone must block the click, also when Press is
  // called directly.
  b.SetEnabled(false);
  es->Tap(0, {50, 50});
  rt.Step();
  b.Press();
  EXPECT_EQ(clicks, 0);
  b.SetEnabled(true);
  img.gameObject().SetActive(false);
  b.Press();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b.IsInteractable());
}

TEST_F(WidgetsTest, TextEstimateMeasuresLinesAndCharacters) {
  // Empty text has no line at all, so even its height is 0.
  EXPECT_EQ(Text::EstimateSize("", 40, 1), Vector2(0, 0));
  const Vector2 one = Text::EstimateSize("Claim x 3", 40, 1);
  // Nine characters at size 40 may average 0.3 to 0.8 of the size each, which puts the width
  // between 108 and 288.
  EXPECT_GT(one.x, 9 * 40 * 0.3f);
  EXPECT_LT(one.x, 9 * 40 * 0.8f);
  // A line is 1.2 times the font size high, so 40 gives 48; two lines at spacing 1.5 give 144.
  EXPECT_FLOAT_EQ(one.y, 48);
  // The widest line counts; lines stack.
  const Vector2 two = Text::EstimateSize("Claim x 3\nok", 40, 1.5f);
  EXPECT_FLOAT_EQ(two.x, one.x);
  EXPECT_FLOAT_EQ(two.y, 2 * 48 * 1.5f);
  // Wider glyphs measure wider; size scales linearly.
  EXPECT_GT(Text::EstimateSize("WWW", 40, 1).x, Text::EstimateSize("iii", 40, 1).x);
  EXPECT_FLOAT_EQ(Text::EstimateSize("Shots", 80, 1).x, 2 * Text::EstimateSize("Shots", 40, 1).x);
  // A multi-byte character is one glyph, and a cut sequence does not read past the end.
  EXPECT_LT(Text::EstimateSize("\xC3\xA9", 10, 1).x, Text::EstimateSize("ab", 10, 1).x);
  // Each character here takes two bytes, so four bytes must measure as two glyphs.
  EXPECT_FLOAT_EQ(Text::EstimateSize("\xC3\xA9\xC3\xA9", 10, 1).x, 2 * Text::EstimateSize("\xC3\xA9", 10, 1).x);
  // These are the first two bytes of a three-byte UTF-8 sequence; the broken character still gets
  // some width.
  EXPECT_GT(Text::EstimateSize("\xE2\x98", 10, 1).x, 0);
}

// Alpha multiplies down the tree; the pass and an on-demand walk agree.
TEST_F(WidgetsTest, GroupStateIsInheritedAndResolvedAlike) {
  RectTransform& outer = Element("outer", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& g1 = outer.gameObject().AddComponent<CanvasGroup>();
  g1.alpha = 0.5f;
  RectTransform& inner = Element("inner", &outer.gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& g2 = inner.gameObject().AddComponent<CanvasGroup>();
  g2.alpha = 0.3f;
  g2.interactable = false;
  Image& img = Box("img", &inner.gameObject(), 0, 0, 10, 10);
  img.color.a = 0.8f;

  struct Case {
    bool ignore, disabled;
    float alpha;
    bool interactable;
  };
  // Nested groups multiply, 0.5 * 0.3 = 0.15. Ignoring the parents leaves the inner group's own
  // 0.3. Disabling the inner group drops both its alpha and its interactable flag, which leaves
  // the outer 0.5 and true.
  for (Case c :
       {Case{false, false, 0.5f * 0.3f, false}, Case{true, false, 0.3f, false}, Case{false, true, 0.5f, true}}) {
    g2.ignoreParentGroups = c.ignore;
    g2.SetEnabled(!c.disabled);
    rt.Step();
    auto* r = img.GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(r->effectiveAlpha(), c.alpha);
    EXPECT_EQ(r->effectiveInteractable(), c.interactable);
    CanvasGroup::State s = CanvasGroup::Resolve(img.gameObject());
    EXPECT_FLOAT_EQ(s.alpha, c.alpha);
    EXPECT_EQ(s.interactable, c.interactable);
    // Asserted, because back() on an empty list is undefined.
    ASSERT_FALSE(canvas->drawList().empty());
    // The image's own alpha comes on top of the group's: 0.8 * 0.15 = 0.12 in the first case.
    EXPECT_FLOAT_EQ(canvas->drawList().back().color.a, 0.8f * c.alpha);
  }
}

TEST_F(WidgetsTest, DrawListIsDepthFirstInSiblingOrder) {
  // Half the fixture's size in each direction, which gives the pixel scale of 0.5 and puts the far
  // corner of a 100-unit box at pixel 50.
  es->SetScreenSize(540, 960);
  Image& a = Box("a", nullptr, 0, 0, 100, 100);
  Image& a1 = Box("a1", &a.gameObject(), 0, 0, 10, 10);
  Box("b", nullptr, 0, 0, 100, 100).gameObject().SetActive(false);
  Image& c = Box("c", nullptr, 0, 0, 100, 100);
  Image& c1 = Box("c1", &c.gameObject(), 0, 0, 10, 10);
  auto& label =
      Element("label", &c.gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}).gameObject().AddComponent<Text>();
  c.SetEnabled(false);  // not drawn, its children still are
  // Both lie over a1 at the press point, where pixel (2, 2) is (4, 4) in canvas units. Taking them
  // out of raycasts lets the press reach a1's button.
  c1.raycastTarget = label.raycastTarget = false;
  auto& button = a1.gameObject().AddComponent<Button>();

  es->PointerDown(0, {2, 2});
  rt.Step();
  const auto& list = canvas->drawList();
  // Four of the six graphics remain, as b is inactive and c is disabled.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].graphic, &a);
  EXPECT_EQ(list[1].graphic, &a1);
  EXPECT_EQ(list[2].graphic, &c1);
  EXPECT_EQ(list[3].graphic, &label);
  EXPECT_EQ(list[0].kind, Canvas::DrawItem::Kind::Image);
  EXPECT_EQ(list[3].kind, Canvas::DrawItem::Kind::Text);
  EXPECT_FLOAT_EQ(list[0].pixelScale.x, 0.5f);
  EXPECT_NEAR(list[0].corners[2].x, 50, 1e-4f);  // top-right corner in pixels
  EXPECT_NEAR(list[0].corners[2].y, 50, 1e-4f);
  EXPECT_TRUE(button.isPressed());
  // The tint must already show in the draw list of the same step that handled the press.
  EXPECT_FLOAT_EQ(list[1].color.r, button.pressedTint.r);
  EXPECT_TRUE(list[1].raycastTarget);
  EXPECT_FALSE(list[2].raycastTarget);
}

}  // namespace
}  // namespace engine::test
