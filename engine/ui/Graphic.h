#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Something drawn on the interface with a colour; a raycast target takes
// pointer events.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

}  // namespace engine
