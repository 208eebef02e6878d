#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A text label of the interface.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 40.0f;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool outline = true;     // dark outline so labels read over the 3D view
};

}  // namespace engine
