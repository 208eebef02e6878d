#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/input/TouchArea.h"

namespace engine::test {
namespace {

// Writes down the pointer events it receives.
class PointerLog : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const PointerEventData&) override { log->push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { log->push_back("up"); }
  void OnPointerClick(const PointerEventData&) override { log->push_back("click"); }
  void OnBeginDrag(const PointerEventData&) override { log->push_back("begin"); }
  void OnDrag(const PointerEventData& e) override { log->push_back("drag " + std::to_string(int(e.delta.x))); }
  void OnEndDrag(const PointerEventData&) override { log->push_back("end"); }
};

struct InputTest : ::testing::Test {
  Runtime rt;
  std::shared_ptr<Input> input = std::make_shared<Input>();
  std::vector<std::string> log;

  InputTest() {
    rt.SetInput(input);
    rt.AddSystem(input);
  }

  // A full-screen interface target that logs what reaches it.
  void AddTouchArea() {
    test::AddTouchArea(rt).AddComponent<PointerLog>().log = &log;
    rt.Step();
  }
};

TEST_F(InputTest, KeysAreDownOnlyInTheFrameAfterTheyArrive) {
  input->QueueKey(KeyCode::Escape, true);
  EXPECT_FALSE(input->GetKeyDown(KeyCode::Escape));  // applied at the next frame's start
  rt.Step();
  EXPECT_TRUE(input->GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(input->backKeyDown());
  EXPECT_TRUE(input->GetKey(KeyCode::Escape));
  rt.Step();
  EXPECT_FALSE(input->GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(input->GetKey(KeyCode::Escape));
  input->QueueKey(KeyCode::Escape, false);
  rt.Step();
  EXPECT_TRUE(input->GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(input->GetKey(KeyCode::Escape));
  // A quick press and release within one frame still counts as pressed.
  input->QueueKey(KeyCode::Space, true);
  input->QueueKey(KeyCode::Space, false);
  rt.Step();
  EXPECT_TRUE(input->GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input->GetKeyUp(KeyCode::Space));
  // Out-of-range keys are ignored rather than indexing past the table.
  input->QueueKey(static_cast<KeyCode>(9999), true);
  EXPECT_EQ(input->pendingEventCount(), 0);
}

TEST_F(InputTest, TheMouseIsOneFingerFeedingTheEventSystem) {
  AddTouchArea();
  input->QueuePointer(Input::PointerAction::Down, {100, 100});
  rt.Step();
  EXPECT_TRUE(input->GetMouseButtonDown(0));
  EXPECT_EQ(input->touchCount(), 1);
  for (float x : {130.0f, 160.0f}) {
    input->QueuePointer(Input::PointerAction::Move, {x, 100});
    rt.Step();
  }
  EXPECT_EQ(input->mouseDelta(), Vector2(30, 0));
  input->QueuePointer(Input::PointerAction::Up, {160, 100});
  rt.Step();
  EXPECT_TRUE(input->GetMouseButtonUp(0));
  EXPECT_FALSE(input->GetMouseButton(0));
  // The drag starts past the threshold with the movement since the last
  // event; one target that takes both is still clicked on release.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "begin", "drag 30", "drag 30", "up", "click", "end"}));
}

TEST_F(InputTest, ATapIsAClickAndLosingFocusCancelsAPress) {
  AddTouchArea();
  input->QueuePointer(Input::PointerAction::Down, {50, 50});
  input->QueuePointer(Input::PointerAction::Up, {50, 50});
  rt.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));

  log.clear();
  input->QueueKey(KeyCode::A, true);
  input->QueuePointer(Input::PointerAction::Down, {50, 50});
  rt.Step();
  input->QueueReleaseAll();
  input->QueuePointer(Input::PointerAction::Up, {50, 50});  // the release after focus came back: no click
  rt.Step();
  EXPECT_TRUE(input->GetKeyUp(KeyCode::A));
  EXPECT_FALSE(input->GetMouseButton(0));
  for (const std::string& e : log) EXPECT_NE(e, "click");
}

}  // namespace
}  // namespace engine::test
