#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "game/autoplay/RunStats.h"
#include "game/flow/TutorialManager.h"
#include "game/panels/UITutorialPanel.h"
#include "game/scene/ScreenLayout.h"
#include "game/shooting/UIDrag.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace kestrabo::test {
namespace {

// The numbers of one field of the layout: [x, y] or [x0, y0, x1, y1]; empty
// for null.
std::vector<float> Field(const std::string& json, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + name + "\":\\[([-0-9.,]*)\\]"))) return {};
  std::vector<float> out;
  const std::string list = m[1];
  static const std::regex kNumber("-?[0-9.]+");
  for (std::sregex_iterator it(list.begin(), list.end(), kNumber), end; it != end; ++it)
    out.push_back(std::stof(it->str()));
  return out;
}

bool Flag(const std::string& json, const std::string& name) {
  return json.find("\"" + name + "\":true") != std::string::npos;
}

struct ScreenLayoutFixture : GameSceneFixture {
  std::string Layout() { return resources.stats->describeLayout ? resources.stats->describeLayout() : ""; }
  engine::Vector2 Point(const std::string& name) {
    const std::vector<float> p = Field(Layout(), name);
    return p.size() == 2 ? engine::Vector2(p[0], p[1]) : engine::Vector2(-1.0f);
  }
};

// A driver that knows nothing of the scene plays the first level from the
// layout alone: the card's button it reports closes the card when touched
// there, the handle it reports takes the pull, and the aim it reports moves
// against the finger, within the model's box when pulled a little.
TEST_F(ScreenLayoutFixture, ItsPointsAreWhereTheFingerFindsThem) {
  Open();
  TutorialManager& tutorial = *scene.tutorial.manager;
  ASSERT_TRUE(StepUntil([&] { return !Field(Layout(), "ok").empty(); }, 60 * 10)) << Layout();
  EXPECT_FALSE(Flag(Layout(), "pullable")) << "the demonstration holds the touches";
  const std::vector<float> screen = Field(Layout(), "screen");
  ASSERT_EQ(screen.size(), 2u);
  const engine::Vector2 ok = Point("ok");
  EXPECT_TRUE(ok.x > 0 && ok.x < screen[0] && ok.y > 0 && ok.y < screen[1]) << Layout();
  events->Tap(0, ok);
  ASSERT_TRUE(StepUntil([&] { return tutorial.myTutorialPanel->ButtonOKPressed || !tutorial.Demonstrating(); }, 30))
      << "a touch where the layout puts the button did not press it";
  ASSERT_TRUE(StepUntil([&] { return Flag(Layout(), "pullable"); }, 60 * 10)) << Layout();
  EXPECT_TRUE(Field(Layout(), "ok").empty());

  const std::string ready = Layout();
  const std::vector<float> model = Field(ready, "model");
  ASSERT_EQ(model.size(), 4u) << ready;
  EXPECT_TRUE(model[0] >= 0 && model[2] <= screen[0] && model[0] < model[2] && model[1] < model[3]) << ready;
  EXPECT_EQ(std::count(ready.begin(), ready.end(), '['), 4 + ScreenLayout::kRows) << "every row, standing or not";
  EXPECT_EQ(ready.find("\"aim\":null"), ready.find("\"aim\"")) << "no aim while nothing is pulled";

  const engine::Vector2 handle = Point("handle");
  events->PointerDown(0, handle);
  for (int i = 1; i <= 4; ++i) {
    events->PointerMove(0, handle - engine::Vector2(0.0f, 6.0f * i));
    Step();
  }
  Step(2);
  ASSERT_TRUE(scene.aim->Dragging) << "the handle is not where the layout says";
  const engine::Vector2 a0 = Point("aim");
  events->PointerMove(0, handle - engine::Vector2(0.0f, 40.0f));
  Step(2);
  const engine::Vector2 a1 = Point("aim");
  EXPECT_GT(a1.y, a0.y) << "pulled down, the aim goes up";
  EXPECT_TRUE(a0.x >= model[0] && a0.x <= model[2] && a0.y >= model[1] && a0.y <= model[3])
      << "a short pull aims into the model's box: " << Layout();
  EXPECT_TRUE(Flag(Layout(), "onModel")) << Layout();
  events->PointerUp(0, handle - engine::Vector2(0.0f, 40.0f));
  Step(2);
  EXPECT_NE(Layout().find("\"aim\":null"), std::string::npos);
}

}  // namespace
}  // namespace kestrabo::test
