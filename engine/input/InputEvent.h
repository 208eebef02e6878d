#pragma once
#include <cstdint>

#include "engine/input/KeyCode.h"
#include "engine/math/MathTypes.h"

namespace engine {

enum class PointerAction : uint8_t { Down, Move, Up, Cancel };

// One event from outside the game as the input phase applies it: a key, a
// pointer (the mouse is finger 0; injected fingers have ids of their own),
// the loss of every key and press, the application going to or coming back
// from the background, or a new screen size. `frame` is the frame that
// applied it, so a list of events is enough to feed a run again.
struct InputEvent {
  enum class Kind : uint8_t { Key, Pointer, ReleaseAll, Pause, Screen };

  int64_t frame = 0;
  Kind kind = Kind::Key;
  KeyCode key = KeyCode::None;
  bool down = false;  // Key: pressed; Pause: paused
  PointerAction action = PointerAction::Move;
  int pointerId = 0;
  Vector2 position{0.0f};       // Pointer: screen pixels from the bottom-left
  Vector2Int screenSize{0, 0};  // Screen: pixels
  float dpi = 96.0f;            // Screen

  bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
