#pragma once
#include "engine/math/MathTypes.h"

namespace engine {

class SceneObject;
class Graphic;
class Canvas;

// What the pointer is over: the topmost raycast target under a screen point.
struct RaycastResult {
  SceneObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  // Point under the pointer on the target's plane; for a screen-overlay
  // canvas world units are screen pixels.
  Vector3 worldPosition{0.0f};
  Vector2 screenPosition{0.0f};
  int depth = -1;  // position in the drawing order of all canvases, higher is on top

  bool isValid() const { return gameObject != nullptr; }
};

}  // namespace engine
