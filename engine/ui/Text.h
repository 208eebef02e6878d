#pragma once
#include <string>
#include <string_view>

#include "engine/math/MathTypes.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A text label of the interface.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 40.0f;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool outline = true;       // dark outline so labels read over the 3D view
  float lineSpacing = 1.0f;  // multiple of the font's line height

  // Size of the text laid out on one line per '\n', canvas units: what a
  // content fitter or a layout group asks of a label.
  Vector2 preferredSize() const;
  float preferredWidth() const { return preferredSize().x; }
  float preferredHeight() const { return preferredSize().y; }

  // Real font metrics, supplied by the renderer once its fonts are loaded:
  // the size of `text` at `fontSize` (same units in and out), lines split
  // at '\n', each line `lineSpacing` line heights apart. Without one, sizes
  // are estimated from average glyph widths of a bold rounded sans, which
  // keeps headless layout close to what is drawn. The renderer must reset
  // it (nullptr) before its fonts go away.
  using Measurer = Vector2 (*)(std::string_view text, float fontSize, float lineSpacing);
  static void SetMeasurer(Measurer measurer);
  static Measurer measurer();
  // The estimate used without a measurer.
  static Vector2 EstimateSize(std::string_view text, float fontSize, float lineSpacing);
};

}  // namespace engine
