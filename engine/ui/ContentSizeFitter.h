#pragma once
#include "engine/core/Component.h"

namespace engine {

// Sizes its own rectangle to its content: the minimum or preferred size of
// a layout group or a Text on the same object. The pivot stays in place.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
