#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/input/TouchArea.h"

namespace engine::test {
namespace {

// Writes down, with the frame, the pointer events and pauses it hears.
class Witness : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const PointerEventData& e) override { Note("down", e.pointerId); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e.pointerId); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e.pointerId); }
  void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume", -1); }

 private:
  void Note(const char* what, int id) {
    log->push_back(id >= 0 ? fmt::format("{} {} {}", time().frameCount, what, id)
                           : fmt::format("{} {}", time().frameCount, what));
  }
};

struct Rig {
  Runtime rt;
  std::shared_ptr<Input> input = std::make_shared<Input>();
  std::vector<std::string> log;

  Rig() {
    rt.SetInput(input);
    rt.AddSystem(input);
    AddTouchArea(rt).AddComponent<Witness>().log = &log;
  }
  // One frame as the game's loop runs it: the frame, then the pauses.
  void Frame() {
    rt.Step();
    input->ApplyPauses(rt);
  }
};

// What the recorder hears, fed back into a fresh runtime, gives the same
// events at the same frames: taps of the mouse and of an injected finger,
// keys, a focus loss and a trip to the background. Events queued during
// playback (a platform still pumping, a bot) are dropped.
TEST(InputRecord, AppliedEventsPlayBackAtTheirFrames) {
  Rig recorded;
  std::vector<InputEvent> tape;
  recorded.input->onApplied = [&](const InputEvent& e) { tape.push_back(e); };
  for (int frame = 1; frame <= 12; ++frame) {
    if (frame == 2) recorded.input->QueuePointer(PointerAction::Down, {100, 100});
    if (frame == 3) recorded.input->QueuePointer(PointerAction::Up, {100, 100});
    if (frame == 5) {
      recorded.input->QueuePointer(PointerAction::Down, {200, 300}, 7);
      recorded.input->QueuePointer(PointerAction::Up, {200, 300}, 7);
      recorded.input->QueueKey(KeyCode::Escape, true);
    }
    if (frame == 7) {
      recorded.input->QueuePointer(PointerAction::Down, {50, 50});
      recorded.input->QueueReleaseAll();
      recorded.input->QueueApplicationPause(true);
    }
    if (frame == 9) recorded.input->QueueApplicationPause(false);
    recorded.Frame();
  }
  for (const char* heard : {"3 click 0", "5 click 7", "7 pause", "9 resume"})
    EXPECT_NE(std::find(recorded.log.begin(), recorded.log.end(), heard), recorded.log.end()) << heard;
  EXPECT_EQ(tape.front().kind, InputEvent::Kind::Screen);  // the interface's size comes first
  EXPECT_EQ(tape.front().screenSize, Vector2Int(540, 960));

  Rig replayed;
  replayed.input->Play(tape);
  for (int frame = 1; frame <= 12; ++frame) {
    if (frame == 4) replayed.input->QueuePointer(PointerAction::Down, {10, 10});  // not in the recording
    if (frame == 6) replayed.input->QueueApplicationPause(true);
    replayed.Frame();
    if (frame == 5) {
      EXPECT_TRUE(replayed.input->GetKey(KeyCode::Escape));
    }
  }
  EXPECT_EQ(replayed.log, recorded.log);
  EXPECT_FALSE(replayed.input->GetKey(KeyCode::Escape));  // released with every key at frame 7
}

// An injected finger reaches the interface without moving the mouse.
TEST(InputRecord, AnInjectedFingerLeavesTheMouseAlone) {
  Rig rig;
  rig.input->QueuePointer(PointerAction::Move, {30, 40});
  rig.Frame();
  rig.input->QueuePointer(PointerAction::Down, {300, 400}, 7);
  rig.Frame();
  EXPECT_EQ(rig.input->mousePosition(), Vector2(30, 40));
  EXPECT_FALSE(rig.input->GetMouseButton(0));
  EXPECT_TRUE(rig.rt.eventSystem().IsPointerDown(7));
  EXPECT_EQ(rig.log, (std::vector<std::string>{"2 down 7"}));
}

// During playback the interface keeps the recorded screen, whatever the
// window does, so recorded taps land where they landed.
TEST(InputRecord, PlaybackKeepsTheRecordedScreen) {
  Rig rig;
  InputEvent screen;
  screen.frame = 1;
  screen.kind = InputEvent::Kind::Screen;
  screen.screenSize = {720, 1280};
  screen.dpi = 120.0f;
  rig.input->Play({screen});
  rig.Frame();
  EXPECT_EQ(rig.rt.eventSystem().screenSize(), Vector2Int(720, 1280));
  rig.rt.eventSystem().SetScreenSize(1000, 1000);  // a resized window
  rig.Frame();
  EXPECT_EQ(rig.rt.eventSystem().screenSize(), Vector2Int(720, 1280));
  EXPECT_EQ(rig.rt.eventSystem().dpi(), 120.0f);
}

}  // namespace
}  // namespace engine::test
