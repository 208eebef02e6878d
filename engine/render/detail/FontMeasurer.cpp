/*
 * Measures labels with one shared atlas, line by line, and takes the widest line. Installing sets
 * the atlas before the hook that reads it.
 */
#include "engine/render/detail/FontMeasurer.h"

#include <algorithm>

#include "engine/render/FontAtlas.h"
#include "engine/ui/Text.h"

namespace engine::detail {

namespace {

FontAtlas* gFonts = nullptr;

Vector2 Measure(std::string_view text, float fontSize, float lineSpacing) {
  if (!gFonts) return Text::EstimateSize(text, fontSize, lineSpacing);
  float width = 0.0f;
  int lines = 1;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    width = std::max(
        width, gFonts->MeasureWidth(text.substr(start, nl == std::string_view::npos ? nl : nl - start), fontSize));
    if (nl == std::string_view::npos) break;
    ++lines;
    start = nl + 1;
  }
  const float line = gFonts->LineHeight(fontSize);
  const float spacing = lineSpacing > 0.0f ? lineSpacing : 1.0f;
  // The first line has its plain height and spacing stretches only later ones: three lines of 20
  // at 1.2 give 20 + 48 = 68.
  return {width, line + static_cast<float>(lines - 1) * line * spacing};
}

}  // namespace

void InstallFontMeasurer(FontAtlas* fonts) {
  if (gFonts || !fonts) return;
  gFonts = fonts;
  Text::SetMeasurer(&Measure);
}

void ReleaseFontMeasurer(FontAtlas* fonts) {
  // Only the atlas in use can be released; for another one the hook stays.
  if (!fonts || gFonts != fonts) return;
  gFonts = nullptr;
  Text::SetMeasurer(nullptr);
}

}  // namespace engine::detail
