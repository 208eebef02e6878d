#pragma once
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// A progress bar whose fill rectangle follows `value` between minValue and maxValue.
class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  RectTransform* fillRect = nullptr;  // child whose right anchor follows the value

  float normalizedValue() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f; }
};

}  // namespace engine
