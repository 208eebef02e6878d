#pragma once
#include "engine/math/MathTypes.h"

namespace engine {

class SceneObject;

// One pointer event as delivered to interface components. Positions are
// screen pixels, origin bottom-left.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position{0.0f};
  Vector2 pressPosition{0.0f};
  Vector2 delta{0.0f};  // movement since the last event of this pointer
  SceneObject* pointerPress = nullptr;  // object that took the press
  SceneObject* pointerDrag = nullptr;   // object that takes the drag
  bool dragging = false;
};

}  // namespace engine
