/*
 * Checks how layout groups, layout elements and content size fitters turn padding, spacing,
 * weights and text into rectangles. Each test builds one panel with a group on it, adds children
 * under that panel, steps the runtime so that the layout runs, and compares the results with sums
 * worked out by hand. Screen y grows upwards, so a distance from the top is subtracted from the
 * panel's height. Panel must come before Child, which reads the panel's size.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine::test {
namespace {

// Ten canvas units a character, fifty a line: sizes easy to predict.
Vector2 FixedMetrics(std::string_view text, float, float) {
  return {10.0f * float(text.size()), 50.0f};
}

struct LayoutTest : UiFixture {
  RectTransform* panel = nullptr;

  // The measurer is set through a static call, so it would outlast the test that set it and change
  // text sizes in later ones.
  void TearDown() override { Text::SetMeasurer(nullptr); }

  template <class Group>
  Group& Panel(float w, float h) {
    // Both anchors sit on one corner, so sizeDelta is the panel's real size; Child relies on that.
    panel = &Element("panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {w, h});
    return panel->gameObject().AddComponent<Group>();
  }
  // The anchors span a tenth of the panel, and sizeDelta adds to that span, so the tenth is taken
  // off to give a rectangle of w by h. In a panel 1000 wide, w = 100 gives a span of 100 and a
  // sizeDelta.x of 0.
  RectTransform& Child(const std::string& name, float w, float h) {
    // Stretched and off-centre on purpose: the group must take it over.
    return Element(name, &panel->gameObject(), {0.2f, 0.2f}, {0.3f, 0.3f}, {0.5f, 0.5f}, {33, 44},
                   {w - 0.1f * panel->sizeDelta.x, h - 0.1f * panel->sizeDelta.y});
  }
  LayoutElement& Sizes(RectTransform& r, float minW, float prefW, float flexW) {
    auto& le = r.gameObject().AddComponent<LayoutElement>();
    le.minWidth = minW;
    le.preferredWidth = prefW;
    le.flexibleWidth = flexW;
    return le;
  }
};

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenByPaddingSpacingAndAlignment) {
  auto& g = Panel<HorizontalLayoutGroup>(1000, 200);
  g.padding = {10, 20, 5, 15};
  g.spacing = 10;
  g.childForceExpandWidth = g.childForceExpandHeight = false;
  RectTransform& a = Child("a", 100, 50);
  RectTransform& b = Child("b", 200, 60);
  RectTransform& c = Child("c", 100, 40);

  rt.Step();
  // Padding reads left, right, top, bottom: a starts at x = 10 and y = 200 - 5 - 50 = 145, and b
  // at 10 + 100 + 10 = 120.
  ExpectRectNear(a.screenRect(), Rect(10, 145, 100, 50));  // children keep their own sizes
  ExpectRectNear(b.screenRect(), Rect(120, 135, 200, 60));
  ExpectRectNear(c.screenRect(), Rect(330, 155, 100, 40));

  g.childAlignment = TextAnchor::MiddleCenter;  // the row of 420 centred in 970 of padded width
  rt.Step();
  // The row starts at 10 + (970 - 420) / 2 = 285. Across it each child is centred by its own
  // height: a has 180 of padded height, so y = 15 + (180 - 50) / 2 = 80.
  ExpectRectNear(a.screenRect(), Rect(285, 80, 100, 50));
  ExpectRectNear(c.screenRect(), Rect(605, 85, 100, 40));

  g.reverseArrangement = true;
  g.childAlignment = TextAnchor::LowerRight;
  rt.Step();
  // Reversed, the row runs c, b, a and ends at the right padding: it starts at 1000 - 20 - 420 =
  // 560, and a follows at 560 + 100 + 10 + 200 + 10 = 880.
  ExpectRectNear(c.screenRect(), Rect(560, 15, 100, 40));
  ExpectRectNear(a.screenRect(), Rect(880, 15, 100, 50));
}

TEST_F(LayoutTest, ControlledChildrenShareSpareRoomByFlexibleWeight) {
  auto& g = Panel<HorizontalLayoutGroup>(1000, 100);
  g.childControlWidth = true;
  g.childForceExpandWidth = false;
  RectTransform& a = Child("a", 1, 1);
  RectTransform& b = Child("b", 1, 1);
  RectTransform& c = Child("c", 1, 1);
  Sizes(a, 50, 100, 1);
  Sizes(b, 100, 200, 0);
  Sizes(c, 50, 100, 3);

  rt.Step();
  // The preferred widths add up to 400, leaving 600 to share by weights 1, 0 and 3: a gets 100 +
  // 150, b stays at 200 and c gets 100 + 450.
  EXPECT_NEAR(a.rect().width, 250, 1e-3f);
  EXPECT_NEAR(b.rect().width, 200, 1e-3f);
  EXPECT_NEAR(c.rect().width, 550, 1e-3f);
  EXPECT_NEAR(c.screenRect().x, 450, 1e-3f);

  // Less room than preferred: sizes fall back towards the minimums.
  panel->sizeDelta.x = 300;
  rt.Step();
  // The minimums add up to 200 and the preferred widths to 400, so 300 lies halfway and each child
  // gets the middle of its own range: a is 75 between 50 and 100.
  EXPECT_NEAR(a.rect().width, 75, 1e-3f);
  EXPECT_NEAR(b.rect().width, 150, 1e-3f);
  EXPECT_NEAR(c.screenRect().x, 225, 1e-3f);
}

TEST_F(LayoutTest, VerticalGroupExpandsAndSkipsWhatIsOutOfLayout) {
  auto& g = Panel<VerticalLayoutGroup>(400, 900);
  g.padding.top = 50;
  g.spacing = 20;
  g.childControlWidth = g.childControlHeight = true;
  RectTransform& a = Child("a", 1, 1);
  RectTransform& b = Child("b", 1, 1);
  RectTransform& hidden = Child("hidden", 1, 1);
  RectTransform& overlay = Child("overlay", 123, 45);
  RectTransform& c = Child("c", 1, 1);
  hidden.gameObject().SetActive(false);
  overlay.gameObject().AddComponent<LayoutElement>().ignoreLayout = true;

  rt.Step();
  // Only a, b and c take part. Top padding and two gaps leave 900 - 50 - 40 = 810, or 270 each;
  // counting the inactive child or the overlay would make these shares smaller.
  ExpectRectNear(a.screenRect(), Rect(0, 900 - 50 - 270, 400, 270));
  ExpectRectNear(b.screenRect(), Rect(0, 900 - 340 - 270, 400, 270));
  ExpectRectNear(c.screenRect(), Rect(0, 0, 400, 270));
  EXPECT_EQ(overlay.anchoredPosition, Vector2(33, 44));  // left where it was

  g.reverseArrangement = true;
  rt.Step();
  EXPECT_NEAR(c.screenRect().yMax(), 850, 1e-3f);
}

TEST_F(LayoutTest, AGroupSmallerThanItsChildrenKeepsTheirMinimums) {
  auto& g = Panel<HorizontalLayoutGroup>(100, 10);
  g.childControlWidth = g.childControlHeight = true;  // expanding on both axes
  RectTransform& a = Child("a", 1, 1);
  auto& le = Sizes(a, 80, 120, 1);
  le.minHeight = 50;
  Child("b", 1, 1).gameObject().AddComponent<LayoutElement>().minWidth = 80;
  rt.Step();
  // The two minimum widths need 160 of the 100 available, and the height of 50 exceeds the panel's
  // 10, so the children overflow rather than shrink further.
  EXPECT_NEAR(a.rect().width, 80, 1e-3f);
  EXPECT_NEAR(a.rect().height, 50, 1e-3f);
}

TEST_F(LayoutTest, ChildScaleReservesTheScaledSize) {
  auto& g = Panel<HorizontalLayoutGroup>(1000, 100);
  g.childForceExpandWidth = g.childForceExpandHeight = false;
  g.childScaleWidth = true;
  RectTransform& a = Child("a", 100, 100);
  RectTransform& b = Child("b", 100, 100);
  a.transform().SetLocalScale({0, 0, 1});  // a button scaled away takes no room
  rt.Step();
  EXPECT_NEAR(b.screenRect().x, 0, 1e-3f);
  a.transform().SetLocalScale({0.5f, 0.5f, 1});
  rt.Step();
  // The rectangle of a is still 100 wide; only the room kept for it is scaled, 100 x 0.5 = 50.
  EXPECT_NEAR(b.screenRect().x, 50, 1e-3f);
}

// A label sized to its text, inside a bar sized to its content.
TEST_F(LayoutTest, ContentSizeFitterFollowsTextAndNestedGroups) {
  Text::SetMeasurer(&FixedMetrics);
  auto& bar = Panel<HorizontalLayoutGroup>(10, 10);
  panel->pivot = {0.5f, 0.5f};
  panel->anchorMin = panel->anchorMax = {0.5f, 0.5f};
  bar.padding = {20, 20, 10, 10};
  bar.spacing = 15;
  bar.childControlWidth = bar.childControlHeight = true;
  bar.childForceExpandWidth = bar.childForceExpandHeight = false;
  auto& barFit = panel->gameObject().AddComponent<ContentSizeFitter>();
  barFit.horizontalFit = barFit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  RectTransform& icon = Child("icon", 1, 1);
  auto& iconSize = icon.gameObject().AddComponent<LayoutElement>();
  iconSize.preferredWidth = 80;
  iconSize.preferredHeight = 80;
  RectTransform& label = Child("label", 1, 1);
  auto& text = label.gameObject().AddComponent<Text>();
  // Eleven characters measure 110, which makes the bar 245 wide with its padding, spacing and
  // icon.
  text.text = "Add 5 Shots";

  rt.Step();
  EXPECT_NEAR(label.rect().width, 110, 1e-3f);
  EXPECT_NEAR(panel->rect().width, 20 + 80 + 15 + 110 + 20, 1e-3f);
  EXPECT_NEAR(panel->rect().height, 10 + 80 + 10, 1e-3f);
  EXPECT_NEAR(panel->screenRect().center().x, 540, 1e-3f);  // the pivot stays put

  // Same frame: a forced rebuild makes the new size readable at once.
  text.text = "Add 30 Seconds";
  LayoutRebuilder::ForceRebuildLayoutImmediate(*panel);
  EXPECT_NEAR(panel->rect().width, 20 + 80 + 15 + 140 + 20, 1e-3f);
  EXPECT_NEAR(LayoutRebuilder::GetPreferredSize(label, 0), 140, 1e-3f);
  EXPECT_NEAR(LayoutRebuilder::GetPreferredSize(*panel, 1), 100, 1e-3f);
  EXPECT_NEAR(LayoutRebuilder::GetMinSize(*panel, 1), 20, 1e-3f);  // nothing sets a minimum but the padding
}

TEST_F(LayoutTest, AFitterOnAnUncontrolledChildIsPlacedAtItsFittedSize) {
  Text::SetMeasurer(&FixedMetrics);
  auto& g = Panel<HorizontalLayoutGroup>(1000, 100);
  g.childForceExpandWidth = g.childForceExpandHeight = false;
  RectTransform& first = Child("first", 1, 50);
  first.gameObject().AddComponent<Text>().text = "12345";
  first.gameObject().AddComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  RectTransform& second = Child("second", 100, 50);
  rt.Step();
  // The group does not control widths here, so the fitter sets this one: five characters make 50.
  // The second child starts there, not at the width of 1 given to Child, so the fitted size has to
  // be known before the children are placed.
  EXPECT_NEAR(first.rect().width, 50, 1e-3f);
  EXPECT_NEAR(second.screenRect().x, 50, 1e-3f);
}

}  // namespace
}  // namespace engine::test
