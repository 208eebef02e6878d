#include "engine/input/Input.h"

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Input::QueueKey(KeyCode key, bool down) {
  if (key == KeyCode::None || static_cast<size_t>(key) >= kKeyCount) return;
  queue_.push_back({Queued::Kind::Key, key, down, PointerAction::Move, {}});
}

void Input::QueuePointer(PointerAction action, const Vector2& position) {
  queue_.push_back({Queued::Kind::Pointer, KeyCode::None, false, action, position});
}

void Input::QueueReleaseAll() {
  queue_.push_back({Queued::Kind::ReleaseAll, KeyCode::None, false, PointerAction::Cancel, {}});
}

void Input::BeginFrame(Runtime& runtime) {
  down_.fill(false);
  up_.fill(false);
  pressedThisFrame_ = releasedThisFrame_ = false;
  const Vector2 before = pointer_;
  // Events queued while these are applied (by a callback) wait for the next frame.
  applying_.swap(queue_);
  queue_.clear();
  EventSystem* events = runtime.hasEventSystem() ? &runtime.eventSystem() : nullptr;
  for (const Queued& q : applying_) {
    switch (q.kind) {
      case Queued::Kind::Key: {
        size_t i = Index(q.key);
        if (q.down && !held_[i]) down_[i] = true;
        if (!q.down && held_[i]) up_[i] = true;
        held_[i] = q.down;
        break;
      }
      case Queued::Kind::Pointer:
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
            if (!pressed_) break;
            pressed_ = false;
            releasedThisFrame_ = true;
            if (events) events->PointerUp(0, q.position);
            break;
          case PointerAction::Cancel:
            if (!pressed_) break;
            pressed_ = false;
            releasedThisFrame_ = true;
            if (events) events->PointerCancel(0);
            break;
        }
        break;
      case Queued::Kind::ReleaseAll:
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
    }
  }
  applying_.clear();
  pointerDelta_ = pointer_ - before;
  // The interface sees this frame's pointer in this frame.
  if (events && events->pendingEventCount() > 0) events->ProcessEvents();
}

}  // namespace engine
