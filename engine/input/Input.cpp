/*
 * Buffers events from outside and applies them in one batch at the start of a frame, turning them
 * into held, down and up flags and calls on the EventSystem. Pauses wait in a list of their own,
 * which ApplyPauses delivers between frames. After Play, both paths read recorded tapes by frame
 * number instead of the live queues. Events are stamped with their frame and handed to onApplied
 * on the way, so what a listener collects can be given back to Play.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Input::QueueKey(KeyCode key, bool down) {
  // Index maps an out-of-range key to slot 0, so such codes are dropped before they can reach
  // Apply.
  if (key == KeyCode::None || static_cast<size_t>(key) >= kKeyCount) return;
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  e.down = down;
  queue_.push_back(e);
}

void Input::QueuePointer(PointerAction action, const Vector2& position, int pointerId) {
  InputEvent e;
  e.kind = InputEvent::Kind::Pointer;
  e.action = action;
  e.pointerId = pointerId;
  e.position = position;
  queue_.push_back(e);
}

void Input::QueueReleaseAll() {
  InputEvent e;
  e.kind = InputEvent::Kind::ReleaseAll;
  queue_.push_back(e);
}

void Input::QueueApplicationPause(bool paused) {
  InputEvent e;
  e.kind = InputEvent::Kind::Pause;
  e.down = paused;
  pauses_.push_back(e);
}

void Input::ApplyPauses(Runtime& runtime) {
  const int64_t frame = runtime.time().frameCount;
  std::vector<InputEvent> due;
  if (playing_) {
    pauses_.clear();
    while (pauseNext_ < pauseTape_.size() && pauseTape_[pauseNext_].frame < frame) ++pauseNext_;
    // The cursor only moves forward, so the tape must be sorted by frame. With stamps 10, 12, 12,
    // 15 at frame 12, the loop above passes the 10, both 12s become due and the 15 waits.
    for (; pauseNext_ < pauseTape_.size() && pauseTape_[pauseNext_].frame == frame; ++pauseNext_)
      due.push_back(pauseTape_[pauseNext_]);
  } else {
    // Swapping into a local list lets a callback queue another pause safely: it lands in pauses_
    // and waits for the next call.
    due.swap(pauses_);
  }
  for (InputEvent& e : due) {
    e.frame = frame;
    if (onApplied) onApplied(e);
    runtime.SendApplicationPause(e.down);
  }
}

void Input::Play(std::vector<InputEvent> events) {
  auto byFrame = [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; };
  // The sort must be stable: a press and a release stamped with the same frame have to keep their
  // recorded order.
  std::stable_sort(events.begin(), events.end(), byFrame);
  tape_.clear();
  pauseTape_.clear();
  // Pauses are consumed at a different point of the frame than the other events, so they need
  // their own tape and cursor.
  for (InputEvent& e : events) (e.kind == InputEvent::Kind::Pause ? pauseTape_ : tape_).push_back(e);
  tapeNext_ = pauseNext_ = 0;
  playing_ = true;
  queue_.clear();
  pauses_.clear();
}

void Input::WatchScreen(Runtime& runtime) {
  if (!runtime.hasEventSystem()) return;
  EventSystem& events = runtime.eventSystem();
  // In playback a screenDpi_ of 0 means that no size has been noted or played yet, and the
  // interface is left alone.
  if (playing_) {
    // A window of another size (or a resize during playback) must not move
    // the recorded taps: the interface keeps the recorded screen.
    if (screenDpi_ <= 0.0f) return;
    if (events.screenSize() != screenSize_ || events.dpi() != screenDpi_) {
      events.SetScreenSize(screenSize_.x, screenSize_.y);
      events.SetDpi(screenDpi_);
    }
    if (runtime.hasScreen() && (runtime.screen().size() != screenSize_ || runtime.screen().dpi() != screenDpi_)) {
      runtime.screen().SetWindowSize(screenSize_.x, screenSize_.y);
      runtime.screen().SetDpi(screenDpi_);
    }
    return;
  }
  // screenDpi_ starts at 0, so the first live frame with a nonzero dpi counts as a change and
  // reports the starting size.
  if (events.screenSize() == screenSize_ && events.dpi() == screenDpi_) return;
  screenSize_ = events.screenSize();
  screenDpi_ = events.dpi();
  if (!onApplied) return;
  // This event is only told, not applied, because the interface already has the new size.
  InputEvent e;
  e.frame = runtime.time().frameCount;
  e.kind = InputEvent::Kind::Screen;
  e.screenSize = screenSize_;
  e.dpi = screenDpi_;
  onApplied(e);
}

void Input::BeginFrame(Runtime& runtime) {
  // The down and up flags last one frame, so they are cleared before new events are applied; held_
  // and pressed_ carry over.
  down_.fill(false);
  up_.fill(false);
  pressedThisFrame_ = releasedThisFrame_ = false;
  // The delta spans all moves of the frame: from (10, 10), moves to (15, 10) and then (30, 12)
  // give (20, 2).
  const Vector2 before = pointer_;
  // Events queued while these are applied (by a callback) wait for the next frame.
  applying_.swap(queue_);
  queue_.clear();
  // In playback the live events just taken from the queue are thrown away and replaced by those
  // taped for this frame.
  if (playing_) {
    applying_.clear();
    const int64_t frame = runtime.time().frameCount;
    while (tapeNext_ < tape_.size() && tape_[tapeNext_].frame < frame) ++tapeNext_;
    for (; tapeNext_ < tape_.size() && tape_[tapeNext_].frame == frame; ++tapeNext_)
      applying_.push_back(tape_[tapeNext_]);
  }
  // Runs before the events so that a live size change is told ahead of the taps made on that
  // screen, and playback restores the recorded size before its taps arrive.
  WatchScreen(runtime);
  for (InputEvent& e : applying_) {
    e.frame = runtime.time().frameCount;
    if (onApplied) onApplied(e);
    Apply(runtime, e);
  }
  applying_.clear();
  pointerDelta_ = pointer_ - before;
  // The interface sees this frame's pointer in this frame.
  if (runtime.hasEventSystem() && runtime.eventSystem().pendingEventCount() > 0) runtime.eventSystem().ProcessEvents();
}

void Input::Apply(Runtime& runtime, const InputEvent& q) {
  // Without an interface the key and mouse state below still updates; only the forwarding is
  // skipped.
  EventSystem* events = runtime.hasEventSystem() ? &runtime.eventSystem() : nullptr;
  switch (q.kind) {
    case InputEvent::Kind::Key: {
      size_t i = Index(q.key);
      // Only a change of state sets a flag, so a repeated press of a held key does nothing. A
      // press and release in one frame leave both down_ and up_ true and held_ false.
      if (q.down && !held_[i]) down_[i] = true;
      if (!q.down && held_[i]) up_[i] = true;
      held_[i] = q.down;
      break;
    }
    case InputEvent::Kind::Pointer:
      if (q.pointerId != 0) {
        // An injected finger: the interface's alone, the mouse stays as it is.
        if (!events) break;
        switch (q.action) {
          case PointerAction::Down:
            events->PointerDown(q.pointerId, q.position);
            break;
          case PointerAction::Move:
            events->PointerMove(q.pointerId, q.position);
            break;
          case PointerAction::Up:
            events->PointerUp(q.pointerId, q.position);
            break;
          case PointerAction::Cancel:
            events->PointerCancel(q.pointerId);
            break;
        }
        break;
      }
      pointerSeen_ = true;
      switch (q.action) {
        case PointerAction::Down:
          if (pressed_) break;  // a second press without a release is the same press
          pressed_ = pressedThisFrame_ = true;
          pointer_ = q.position;
          if (events) events->PointerDown(0, q.position);
          break;
        case PointerAction::Move:
          pointer_ = q.position;
          if (events) events->PointerMove(0, q.position);
          break;
        case PointerAction::Up:
          pointer_ = q.position;
          // A release without a press moves the pointer but is neither reported nor forwarded.
          if (!pressed_) break;
          pressed_ = false;
          releasedThisFrame_ = true;
          if (events) events->PointerUp(0, q.position);
          break;
        // A cancel carries no useful position, so pointer_ stays where it was.
        case PointerAction::Cancel:
          if (!pressed_) break;
          pressed_ = false;
          releasedThisFrame_ = true;
          if (events) events->PointerCancel(0);
          break;
      }
      break;
    case InputEvent::Kind::ReleaseAll:
      for (size_t i = 0; i < kKeyCount; ++i) {
        if (held_[i]) up_[i] = true;
        held_[i] = false;
      }
      if (pressed_) {
        pressed_ = false;
        releasedThisFrame_ = true;
        if (events) events->PointerCancel(0);
      }
      break;
    case InputEvent::Kind::Pause:
      break;  // between frames, at ApplyPauses
    case InputEvent::Kind::Screen:
      // Only a tape brings this kind here, as no Queue method creates it. The stored size is what
      // WatchScreen then enforces on later frames.
      screenSize_ = q.screenSize;
      screenDpi_ = q.dpi;
      if (events) {
        events->SetScreenSize(q.screenSize.x, q.screenSize.y);
        events->SetDpi(q.dpi);
      }
      if (runtime.hasScreen()) {
        runtime.screen().SetWindowSize(q.screenSize.x, q.screenSize.y);
        runtime.screen().SetDpi(q.dpi);
      }
      break;
  }
}

}  // namespace engine
