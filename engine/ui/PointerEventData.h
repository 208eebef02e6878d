#pragma once
#include "engine/math/MathTypes.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class SceneObject;

// One pointer event as delivered to interface components. Positions are
// screen pixels, origin bottom-left.
struct PointerEventData {
  int pointerId = 0;
  Vector2 position{0.0f};
  Vector2 pressPosition{0.0f};
  Vector2 delta{0.0f};                  // movement since the last event of this pointer
  SceneObject* pointerPress = nullptr;  // object that took the press
  SceneObject* pointerDrag = nullptr;   // object that takes the drag
  bool dragging = false;

  SceneObject* rawPointerPress = nullptr;  // topmost target at the press, handler or not
  RaycastResult pointerCurrentRaycast;     // what is under the pointer now
  RaycastResult pointerPressRaycast;       // what was under it at the press
  bool eligibleForClick = false;           // cleared when a drag takes the pointer from the press
  int clickCount = 0;                      // 2 for a double tap
  double clickTime = 0.0;                  // real time of the last press
};

}  // namespace engine
