#pragma once
#include "engine/math/MathTypes.h"

namespace engine {

class RectTransform;
class SceneObject;

// Layout on demand, for code that must read sizes in the same frame it
// changed the content (layout passes otherwise run every frame).
class LayoutRebuilder {
 public:
  // Resolves the whole canvas the rectangle belongs to now.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);

  // Layout sizes of an element as a parent group would read them
  // (LayoutElement first, then Text and nested groups).
  static float GetMinSize(RectTransform& rect, int axis);
  static float GetPreferredSize(RectTransform& rect, int axis);
  static float GetFlexibleSize(RectTransform& rect, int axis);
};

}  // namespace engine
