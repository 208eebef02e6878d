#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace engine {

// A rectangle of the interface, placed inside its parent's rectangle by
// anchors (fractions of the parent), a pivot (fraction of itself), an
// anchored position (pivot offset from the anchor reference point, canvas
// units) and a size delta (size beyond the anchors' span, canvas units).
// Screen space: pixels, origin bottom-left, y up.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};
  float anchoredZ = 0.0f;

  Vector3 anchoredPosition3D() const { return {anchoredPosition.x, anchoredPosition.y, anchoredZ}; }
  void SetAnchoredPosition3D(const Vector3& p) {
    anchoredPosition = {p.x, p.y};
    anchoredZ = p.z;
  }
};

}  // namespace engine
