#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children side by side from left to right (right to left when reversed).
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  bool isVertical() const override { return false; }
};

}  // namespace engine
