#pragma once
#include "engine/core/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

// Lines up the active children of its rectangle along one axis, inside
// `padding`, `spacing` apart. Children it places get their anchors set to
// the parent's upper-left corner. With childControl the group sets the
// children's sizes from their minimum / preferred / flexible sizes (a
// LayoutElement, a Text's size, or a nested group); with childForceExpand
// every child takes a share of the spare room. childScale makes the group
// reserve a child's scaled size. Applied at every layout pass while the
// group is enabled; disabling it leaves the children where they are.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0.0f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool reverseArrangement = false;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childScaleWidth = false;
  bool childScaleHeight = false;

  // Which axis the children follow one another on.
  virtual bool isVertical() const = 0;
};

}  // namespace engine
