#pragma once
#include "engine/core/Component.h"

namespace engine {

// Overrides the sizes a layout group reads for this element; a negative
// value leaves that size to the element's own content. ignoreLayout takes
// the element out of its parent's layout group altogether.
class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;
};

}  // namespace engine
