#pragma once
#include <cmath>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// A progress bar whose fill rectangle follows `value` between minValue and
// maxValue. A fill whose Image is of the Filled type gets its fill amount
// set; any other fill has the anchor on the far side of `direction` moved
// (the rest of its anchors span the bar). Applied at every layout pass, or
// at once with UpdateVisuals.
class Slider : public Component {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  RectTransform* fillRect = nullptr;  // child whose right anchor follows the value
  Direction direction = Direction::LeftToRight;

  // 0..1; a value outside the range is held at its end, and a range or a
  // value that is not a number gives an empty bar.
  float normalizedValue() const {
    if (!(maxValue > minValue)) return 0.0f;
    float n = (value - minValue) / (maxValue - minValue);
    if (!std::isfinite(n)) return value >= maxValue ? 1.0f : 0.0f;
    return n < 0.0f ? 0.0f : (n > 1.0f ? 1.0f : n);
  }
  void SetNormalizedValue(float n) { value = minValue + (maxValue - minValue) * n; }

  void UpdateVisuals();
};

}  // namespace engine
