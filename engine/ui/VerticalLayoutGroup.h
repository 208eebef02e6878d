#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children one below the other from the top (from the bottom when reversed).
class VerticalLayoutGroup : public LayoutGroup {
 public:
  bool isVertical() const override { return true; }
};

}  // namespace engine
