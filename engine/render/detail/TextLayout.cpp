/*
 * Turns a string into placed glyphs in a box whose origin is the bottom-left corner. BreakLines
 * first cuts the text into byte ranges with their widths; LayoutText then finds the first baseline
 * from the line count and walks each range, moving a pen by the glyphs' advances. Both passes skip
 * characters without a glyph, so the measured widths match what is placed.
 */
#include "engine/render/detail/TextLayout.h"

#include <algorithm>

namespace engine::detail {

namespace {

struct Line {
  size_t begin, end;  // byte range
  float width;
};

// Relies on the anchors being numbered row by row, three to a row: 5 is column 2, row 1.
int Column(TextAnchor a) {
  return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
  return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower

float Advance(FontAtlas& fonts, std::string_view s, float scale) {
  float w = 0.0f;
  size_t i = 0;
  while (i < s.size())
    if (const FontAtlas::Glyph* g = fonts.Find(FontAtlas::NextCodepoint(s, i))) w += g->advance * scale;
  return w;
}

void BreakLines(FontAtlas& fonts, std::string_view text, float scale, float maxWidth, bool wrap,
                std::vector<Line>& lines) {
  size_t start = 0;
  // The test includes the end, so "a\n" yields a second, empty line.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    size_t stop = nl == std::string_view::npos ? text.size() : nl;
    std::string_view para = text.substr(start, stop - start);
    if (!wrap || maxWidth <= 0.0f || Advance(fonts, para, scale) <= maxWidth) {
      lines.push_back({start, stop, Advance(fonts, para, scale)});
    } else {
      // Greedy word wrap; a single word wider than the box keeps its line.
      size_t lineBegin = start, lastBreak = std::string_view::npos;
      size_t i = start;
      while (i <= stop) {
        // The paragraph's end counts as a space so that the last word is tested too.
        bool atSpace = i == stop || text[i] == ' ';
        if (atSpace) {
          float w = Advance(fonts, text.substr(lineBegin, i - lineBegin), scale);
          // With five letters' room and equal widths, "aa bb cc" fits up to the second space. At
          // the end it is too wide, so "aa bb" is stored and "cc" starts the next line.
          if (w > maxWidth && lastBreak != std::string_view::npos) {
            lines.push_back(
                {lineBegin, lastBreak, Advance(fonts, text.substr(lineBegin, lastBreak - lineBegin), scale)});
            lineBegin = lastBreak + 1;
            lastBreak = std::string_view::npos;
            // This can't loop forever: lastBreak is now unset, so the next test moves on.
            continue;  // re-test this space against the new line
          }
          lastBreak = i;
        }
        ++i;
      }
      if (lineBegin <= stop)
        lines.push_back({lineBegin, stop, Advance(fonts, text.substr(lineBegin, stop - lineBegin), scale)});
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

}  // namespace

void LayoutText(FontAtlas& fonts, std::string_view text, float fontSize, const Vector2& box, TextAnchor alignment,
                bool wrap, float lineSpacing, std::vector<PlacedGlyph>& out) {
  // Cleared before the early return, so the caller never sees the glyphs of an earlier text.
  out.clear();
  if (text.empty() || fontSize <= 0.0f || !fonts.loaded()) return;
  const float scale = fontSize / FontAtlas::kBakeSize;
  std::vector<Line> lines;
  BreakLines(fonts, text, scale, box.x, wrap, lines);
  if (lines.empty()) return;

  const float lineHeight = fonts.LineHeight(fontSize) * (lineSpacing > 0.0f ? lineSpacing : 1.0f);
  const float n = static_cast<float>(lines.size());
  // Baseline of the first line. "Middle" centres the letters' visual middle
  // (about 0.35 em above the baseline), not the font's full box, so digits
  // sit in the middle of a button.
  float first = 0.0f;
  switch (Row(alignment)) {
    case 0:
      first = box.y - fonts.Ascent(fontSize);
      break;
    case 1:
      // One line of size 20 in a box 100 high gets its baseline at 50 - 7 = 43; each further line
      // raises the first by half a line height.
      first = box.y * 0.5f + (n - 1.0f) * lineHeight * 0.5f - 0.35f * fontSize;
      break;
    default:
      first = -fonts.Descent(fontSize) + (n - 1.0f) * lineHeight;
      break;
  }
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float x = 0.0f;
    switch (Column(alignment)) {
      case 0:
        x = 0.0f;
        break;
      case 1:
        // A line wider than the box gives a negative x and sticks out equally on both sides.
        x = (box.x - line.width) * 0.5f;
        break;
      default:
        x = box.x - line.width;
        break;
    }
    const float baseline = first - static_cast<float>(li) * lineHeight;
    size_t i = line.begin;
    while (i < line.end) {
      const FontAtlas::Glyph* g = fonts.Find(FontAtlas::NextCodepoint(text, i));
      if (!g) continue;
      // An empty glyph adds no quad but still moves the pen below.
      if (!g->empty) out.push_back({g, {x + g->offset.x * scale, baseline + g->offset.y * scale}, g->size * scale});
      x += g->advance * scale;
    }
  }
}

}  // namespace engine::detail
