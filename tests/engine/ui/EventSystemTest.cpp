#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::test {
namespace {

struct EventSystemTest : UiFixture {
  std::vector<std::string> log;

  PointerLog& Logged(Image& img, const std::string& tag) {
    auto& l = img.gameObject().AddComponent<PointerLog>();
    l.log = &log;
    l.tag = tag;
    return l;
  }
  void TapAt(Vector2 p) {
    es->Tap(0, p);
    rt.Step();
  }
};

// Clicks only: the nearest ancestor that handles a click takes it.
struct ClickCounter : Component {
  int clicks = 0;
  void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

TEST_F(EventSystemTest, InjectedTapReachesTheTopmostTargetOnly) {
  Image& under = Box("under", nullptr, 100, 100, 300, 300);
  Image& over = Box("over", nullptr, 200, 200, 300, 300);  // later sibling: drawn on top
  Logged(under, "under");
  Logged(over, "over");

  TapAt({250, 250});  // both cover it
  EXPECT_EQ(log, (std::vector<std::string>{"over:down", "over:up", "over:click"}));
  log.clear();
  TapAt({150, 150});  // only the lower one
  EXPECT_EQ(log, (std::vector<std::string>{"under:down", "under:up", "under:click"}));
  log.clear();
  TapAt({1000, 1000});  // nothing there
  EXPECT_TRUE(log.empty());

  // A higher canvas lies over the first whatever the order of creation.
  SceneObject& top = rt.scene().CreateObject("TopCanvas");
  top.AddComponent<RectTransform>();
  top.AddComponent<Canvas>().sortingOrder = 5;
  canvas->sortingOrder = 1;
  RectTransform& cover = Element("cover", &top, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  Logged(cover.gameObject().AddComponent<Image>(), "cover");
  log.clear();
  TapAt({250, 250});
  EXPECT_EQ(log, (std::vector<std::string>{"cover:down", "cover:up", "cover:click"}));
}

TEST_F(EventSystemTest, EventsWaitForTheInputPhaseOfTheNextFrame) {
  Logged(Box("b", nullptr, 0, 0, 100, 100), "b");
  es->PointerDown(0, {50, 50});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(es->pendingEventCount(), 1);
  rt.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"b:down"}));
  EXPECT_TRUE(es->IsPointerDown(0));
  EXPECT_TRUE(es->IsPointerOverGameObject(0));
}

// Interface groups: a group that does not block raycasts lets the pointer
// through to what lies beneath; one that is not interactable still takes
// the press but its buttons ignore the click.
TEST_F(EventSystemTest, CanvasGroupsGateThePointer) {
  Image& back = Box("back", nullptr, 0, 0, 500, 500);
  Logged(back, "back");
  RectTransform& panel = Element("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& group = panel.gameObject().AddComponent<CanvasGroup>();
  Image& front = Box("front", &panel.gameObject(), 0, 0, 500, 500);
  auto& button = front.gameObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  TapAt({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());

  group.blocksRaycasts = false;
  TapAt({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"back:down", "back:up", "back:click"}));

  log.clear();
  group.blocksRaycasts = true;
  group.interactable = false;
  TapAt({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());  // the dimmed button still covers what is behind it

  // A group that ignores its parents starts afresh.
  auto& own = front.gameObject().AddComponent<CanvasGroup>();
  own.ignoreParentGroups = true;
  TapAt({100, 100});
  EXPECT_EQ(clicks, 2);

  own.ignoreParentGroups = false;
  group.interactable = true;
  button.interactable = false;
  TapAt({100, 100});
  EXPECT_EQ(clicks, 2);
  button.Press();  // code paths go through the same check
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverThePressedObject) {
  Image& a = Box("a", nullptr, 0, 0, 100, 100);
  Image& b = Box("b", nullptr, 200, 0, 100, 100);
  auto& ca = a.gameObject().AddComponent<ClickCounter>();
  auto& cb = b.gameObject().AddComponent<ClickCounter>();

  es->PointerDown(0, {50, 50});
  es->PointerMove(0, {250, 50});
  es->PointerUp(0, {250, 50});
  rt.Step();
  EXPECT_EQ(ca.clicks, 0);
  EXPECT_EQ(cb.clicks, 0);

  // Leaving and coming back is still a click: nobody took a drag.
  es->PointerDown(0, {50, 50});
  es->PointerMove(0, {250, 50});
  es->PointerMove(0, {60, 60});
  es->PointerUp(0, {60, 60});
  rt.Step();
  EXPECT_EQ(ca.clicks, 1);
}

TEST_F(EventSystemTest, HandlersAreFoundOnTheNearestAncestor) {
  RectTransform& card = Element("card", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 400});
  auto& counter = card.gameObject().AddComponent<ClickCounter>();
  Image& icon = Box("icon", &card.gameObject(), 10, 10, 50, 50);  // draws, handles nothing
  Image& label = Box("label", &card.gameObject(), 100, 10, 50, 50);
  label.raycastTarget = false;  // not even hit: the pointer goes to what lies under it
  Logged(Box("under", nullptr, 100, 10, 50, 50), "under");
  // Keep the label above the lower box.
  label.transform().SetAsLastSibling();
  card.transform().SetAsLastSibling();

  TapAt({20, 20});
  EXPECT_EQ(counter.clicks, 1);
  TapAt({110, 20});
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"under:down", "under:up", "under:click"}));

  // A disabled handler does not count; the ancestor search goes on past it.
  auto& iconCounter = icon.gameObject().AddComponent<ClickCounter>();
  iconCounter.SetEnabled(false);
  TapAt({20, 20});
  EXPECT_EQ(counter.clicks, 2);
  EXPECT_EQ(iconCounter.clicks, 0);
}

// The drag threshold, the order of the drag events and their deltas.
TEST_F(EventSystemTest, DragStartsPastTheThresholdAndDeltasAddUp) {
  auto& swipe = Logged(Box("swipe", nullptr, 0, 0, 1080, 1920), "s");
  swipe.GetComponent<Image>()->color = Color::Clear();  // an invisible full-screen touch area

  es->PointerDown(0, {500, 500});
  es->PointerMove(0, {506, 504});  // 7.2 px: below 10
  rt.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"s:down"}));

  es->PointerMove(0, {512, 500});  // 12 px from the press
  rt.Step();
  es->PointerMove(0, {530, 490});
  rt.Step();
  es->PointerUp(0, {540, 490});
  rt.Step();
  EXPECT_EQ(log,
            (std::vector<std::string>{"s:down", "s:begin", "s:drag", "s:drag", "s:drag", "s:up", "s:click", "s:end"}));
  ASSERT_EQ(swipe.dragDeltas.size(), 3u);
  EXPECT_EQ(swipe.dragDeltas[0], Vector2(12, 0));  // the movement below the threshold is not lost
  EXPECT_EQ(swipe.dragDeltas[1], Vector2(18, -10));
  EXPECT_EQ(swipe.dragDeltas[2], Vector2(10, 0));
  EXPECT_EQ(swipe.last.pressPosition, Vector2(500, 500));
  EXPECT_TRUE(swipe.last.dragging);  // still set while the drag ends
}

TEST_F(EventSystemTest, DragThresholdGrowsWithScreenDensity) {
  auto& l = Logged(Box("s", nullptr, 0, 0, 1080, 1920), "s");
  es->SetDpi(192);
  EXPECT_FLOAT_EQ(es->dragThresholdPixels(), 20);
  es->PointerDown(0, {500, 500});
  es->PointerMove(0, {515, 500});
  rt.Step();
  EXPECT_TRUE(l.dragDeltas.empty());
  es->PointerMove(0, {521, 500});
  rt.Step();
  EXPECT_EQ(l.dragDeltas.size(), 1u);
}

// A button on a drag area: the drag takes the pointer from the button,
// which is released at once and not clicked.
TEST_F(EventSystemTest, ADragTakesThePointerFromThePressedButton) {
  RectTransform& area = Element("area", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& areaLog = area.gameObject().AddComponent<PointerLog>();
  areaLog.log = &log;
  areaLog.tag = "area";
  Image& img = Box("button", &area.gameObject(), 100, 100, 200, 200);
  auto& button = img.gameObject().AddComponent<Button>();
  int clicks = 0;
  button.AddListener([&] { ++clicks; });

  es->PointerDown(0, {150, 150});
  rt.Step();
  EXPECT_TRUE(button.isPressed());
  EXPECT_TRUE(log.empty());  // the button took the press

  es->PointerMove(0, {180, 150});
  es->PointerUp(0, {180, 150});
  rt.Step();
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"area:begin", "area:drag", "area:end"}));
}

// The pointer's current raycast gives the point a dragged handle moves to.
TEST_F(EventSystemTest, CurrentRaycastCarriesTheWorldPointUnderThePointer) {
  es->SetScreenSize(540, 960);
  RectTransform& panel = Element("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel.gameObject().AddComponent<Image>();
  auto& l = Logged(Box("handle", &panel.gameObject(), 500, 500, 80, 80), "h");

  es->PointerDown(0, {270, 270});  // pixel (270, 270) = canvas (540, 540)
  es->PointerMove(0, {300, 330});
  rt.Step();
  ASSERT_TRUE(l.last.pointerCurrentRaycast.isValid());
  EXPECT_EQ(l.last.pointerCurrentRaycast.gameObject, &panel.gameObject());  // the handle moved off; the panel is under
  EXPECT_NEAR(l.last.pointerCurrentRaycast.worldPosition.x, 300, 1e-3f);
  EXPECT_NEAR(l.last.pointerCurrentRaycast.worldPosition.y, 330, 1e-3f);
  EXPECT_EQ(l.last.pointerPress, &l.gameObject());
  EXPECT_EQ(l.last.pointerDrag, &l.gameObject());

  // Moving the handle there puts its pivot (lower-left here) under the finger.
  l.transform().SetPosition(l.last.pointerCurrentRaycast.worldPosition);
  RectTransform* handle = l.GetComponent<RectTransform>();
  EXPECT_NEAR(handle->screenRect().x, 300, 1e-3f);
  EXPECT_NEAR(handle->screenRect().y, 330, 1e-3f);
  EXPECT_NEAR(handle->screenRect().width, 40, 1e-3f);
}

TEST_F(EventSystemTest, CancelEndsTheDragWithoutAClick) {
  Logged(Box("s", nullptr, 0, 0, 500, 500), "s");
  es->PointerDown(0, {100, 100});
  es->PointerMove(0, {150, 100});
  es->PointerCancel(0);
  rt.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"s:down", "s:begin", "s:drag", "s:up", "s:end"}));
  EXPECT_FALSE(es->IsPointerDown(0));
}

TEST_F(EventSystemTest, TargetsDestroyedDuringAPressGetNothingMore) {
  Image& img = Box("s", nullptr, 0, 0, 500, 500);
  Logged(img, "s");
  es->PointerDown(0, {100, 100});
  rt.Step();
  rt.scene().Destroy(img.gameObject());
  rt.Step();
  es->PointerMove(0, {200, 100});
  es->PointerUp(0, {200, 100});
  rt.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"s:down"}));
  EXPECT_FALSE(es->IsPointerDown(0));
}

TEST_F(EventSystemTest, PointersAreTrackedApartAndDoubleTapsCounted) {
  auto& a = Logged(Box("a", nullptr, 0, 0, 100, 100), "a");
  auto& b = Logged(Box("b", nullptr, 500, 0, 100, 100), "b");
  es->PointerDown(1, {50, 50});
  es->PointerDown(2, {550, 50});
  es->PointerUp(1, {50, 50});
  es->PointerUp(2, {550, 50});
  rt.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a:down", "b:down", "a:up", "a:click", "b:up", "b:click"}));
  EXPECT_EQ(a.last.pointerId, 1);
  EXPECT_EQ(b.last.pointerId, 2);

  TapAt({50, 50});
  EXPECT_EQ(a.last.clickCount, 1);  // pointer 0's first press
  TapAt({50, 50});
  EXPECT_EQ(a.last.clickCount, 2);
  rt.Run(30);  // half a second later
  TapAt({50, 50});
  EXPECT_EQ(a.last.clickCount, 1);
}

// Driving a control directly, as a scripted demonstration does.
TEST_F(EventSystemTest, ExecuteHierarchyDeliversWithoutHitTesting) {
  RectTransform& parent = Element("p", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  auto& l = parent.gameObject().AddComponent<PointerLog>();
  l.log = &log;
  l.tag = "p";
  RectTransform& child = Element("c", &parent.gameObject(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
  PointerEventData e;
  e.pointerId = -1;
  EXPECT_EQ(EventSystem::ExecuteHierarchy(&child.gameObject(), EventSystem::Event::BeginDrag, e), &parent.gameObject());
  EXPECT_FALSE(EventSystem::Execute(child.gameObject(), EventSystem::Event::Drag, e));
  EXPECT_EQ(EventSystem::ExecuteHierarchy(nullptr, EventSystem::Event::Drag, e), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"p:begin"}));
}

TEST_F(EventSystemTest, CanvasesMadeBeforeTheEventSystemAreFound) {
  Runtime other;
  SceneObject& c = other.scene().CreateObject("early");
  c.AddComponent<RectTransform>();
  auto& early = c.AddComponent<Canvas>();
  auto es2 = EventSystem::Install(other);
  es2->SetScreenSize(540, 960);
  ASSERT_EQ(es2->canvases().size(), 1u);
  EXPECT_EQ(early.screenSize(), Vector2Int(540, 960));
  c.SetActive(false);
  EXPECT_TRUE(es2->canvases().empty());
}

}  // namespace
}  // namespace engine::test
