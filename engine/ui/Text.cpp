#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

Text::Measurer gMeasurer = nullptr;

// Advance of one glyph in ems, in width classes of a bold rounded sans.
float GlyphWidth(uint32_t cp) {
  if (cp == ' ') return 0.28f;
  if (cp < 0x80) {
    const char c = static_cast<char>(cp);
    static constexpr std::string_view kNarrow = "il.,:;'!|`";
    static constexpr std::string_view kSemi = "Ijftr1()[]{}-\"/\\";
    static constexpr std::string_view kWide = "MWmw@%";
    if (kNarrow.find(c) != std::string_view::npos) return 0.3f;
    if (kSemi.find(c) != std::string_view::npos) return 0.42f;
    if (kWide.find(c) != std::string_view::npos) return 0.86f;
    if (c >= 'A' && c <= 'Z') return 0.68f;
    if (c >= '0' && c <= '9') return 0.6f;
    return 0.56f;
  }
  // Icons, symbols and ideographs are about square; other letters average out.
  return cp >= 0x2000 ? 1.0f : 0.62f;
}

}  // namespace

void Text::SetMeasurer(Measurer measurer) {
  gMeasurer = measurer;
}
Text::Measurer Text::measurer() {
  return gMeasurer;
}

Vector2 Text::EstimateSize(std::string_view s, float fontSize, float lineSpacing) {
  if (s.empty()) return {0.0f, 0.0f};
  float widest = 0.0f;
  float line = 0.0f;
  int lines = 1;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    uint32_t cp = b;
    size_t len = 1;
    if (b >= 0xF0) {
      len = 4;
      cp = b & 0x07u;
    } else if (b >= 0xE0) {
      len = 3;
      cp = b & 0x0Fu;
    } else if (b >= 0xC0) {
      len = 2;
      cp = b & 0x1Fu;
    }
    // A sequence cut short by the end of the string counts as one glyph.
    for (size_t k = 1; k < len && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    i += len;
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0.0f;
      ++lines;
      continue;
    }
    line += GlyphWidth(cp) * fontSize;
  }
  widest = std::max(widest, line);
  return {widest, float(lines) * fontSize * 1.2f * lineSpacing};
}

Vector2 Text::preferredSize() const {
  if (gMeasurer) return gMeasurer(text, fontSize, lineSpacing);
  return EstimateSize(text, fontSize, lineSpacing);
}

}  // namespace engine
