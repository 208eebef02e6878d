#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Something drawn on the interface with a colour; a raycast target takes
// pointer events. A fully transparent graphic still takes them, which is
// how invisible full-screen touch areas are made.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

}  // namespace engine
