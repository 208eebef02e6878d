#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A filled (optionally rounded, optionally partly filled) rectangle with an
// optional sprite, or an icon glyph of the icon font.
class Image : public Graphic {
 public:
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  enum class Type { Simple, Filled };

  std::string sprite;  // name of a sprite or icon; empty = plain rectangle
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;  // 0..1, used when type is Filled
  bool fillClockwise = true;
  int fillOrigin = 0;
  float cornerRadius = 0.0f;  // canvas units
};

}  // namespace engine
