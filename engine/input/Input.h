#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/RuntimeSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/math/MathTypes.h"

namespace engine {

class Runtime;

// Keys and the pointer as the game reads them during a frame. The platform
// layer (or a test, or the autoplay bot) queues raw events; they are applied
// at the start of the next frame, in the input phase, so a whole frame sees
// one consistent state. The mouse is one finger, pointer id 0: its presses,
// moves and releases also go to the interface's EventSystem when the
// runtime has one. Other pointer ids (an injected finger) go only to the
// EventSystem. Because every outside event passes here, a run can be
// recorded (onApplied) and played again (Play) at this one place.
class Input : public RuntimeSystem {
 public:
  using PointerAction = engine::PointerAction;

  Input() = default;

  // True while the key is held / only in the frame it went down / up.
  bool GetKey(KeyCode key) const { return held_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return down_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return up_[Index(key)]; }
  // The phone's back key (Escape on desktop) went down this frame.
  bool backKeyDown() const { return GetKeyDown(kBackKey); }

  // The single finger.
  Vector2 mousePosition() const { return pointer_; }
  // Movement since the last frame, pixels.
  Vector2 mouseDelta() const { return pointerDelta_; }
  bool GetMouseButton(int button) const { return button == 0 && pressed_; }
  bool GetMouseButtonDown(int button) const { return button == 0 && pressedThisFrame_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && releasedThisFrame_; }
  int touchCount() const { return pressed_ ? 1 : 0; }
  bool mousePresent() const { return pointerSeen_; }

  // Raw events, applied at the next BeginFrame.
  void QueueKey(KeyCode key, bool down);
  void QueuePointer(PointerAction action, const Vector2& position, int pointerId = 0);
  // Forget every held key and the press (focus lost): keys report up, a
  // press is cancelled without a click.
  void QueueReleaseAll();
  // The application went to the background (true) or came back. The scene
  // hears it (OnApplicationPause) between two frames, at ApplyPauses, which
  // the frame loop calls after each frame and while the game sleeps in the
  // background.
  void QueueApplicationPause(bool paused);
  void ApplyPauses(Runtime& runtime);
  int pendingEventCount() const { return static_cast<int>(queue_.size()); }

  // Told of every event as it is applied, with its frame, and of each new
  // size of the interface's screen.
  std::function<void(const InputEvent&)> onApplied;

  // Plays a recorded run: from now on queued events are dropped and each
  // frame applies the events of `events` stamped with its number (a pause
  // stamped with a frame comes after that frame). The interface's screen
  // keeps the recorded size.
  void Play(std::vector<InputEvent> events);
  bool playing() const { return playing_; }

  // Applies the queued events and forwards the pointer to the EventSystem.
  void BeginFrame(Runtime& runtime) override;

 private:
  void Apply(Runtime& runtime, const InputEvent& e);
  void WatchScreen(Runtime& runtime);
  static size_t Index(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < kKeyCount ? i : 0;
  }
  static constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> down_{};
  std::array<bool, kKeyCount> up_{};
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> applying_;
  std::vector<InputEvent> pauses_;
  std::vector<InputEvent> tape_;       // all but the pauses, by frame
  std::vector<InputEvent> pauseTape_;  // by frame
  size_t tapeNext_ = 0;
  size_t pauseNext_ = 0;
  bool playing_ = false;
  Vector2Int screenSize_{0, 0};  // as last told or played
  float screenDpi_ = 0.0f;
  Vector2 pointer_{0.0f};
  Vector2 pointerDelta_{0.0f};
  bool pressed_ = false;
  bool pressedThisFrame_ = false;
  bool releasedThisFrame_ = false;
  bool pointerSeen_ = false;
};

}  // namespace engine
