#pragma once
#include <string_view>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/FontAtlas.h"
#include "engine/ui/Text.h"

namespace engine::detail {

struct PlacedGlyph {
  const FontAtlas::Glyph* glyph = nullptr;
  Vector2 position{0.0f};  // bottom-left of the glyph quad, pixels
  Vector2 size{0.0f};
};

// Lays out text inside a box of `box` pixels whose bottom-left corner is the
// origin. Lines break at '\n' and, when `wrap`, between words that would run
// past the box's width. A box of zero size places the block around the
// origin by its alignment (3D texts).
void LayoutText(FontAtlas& fonts, std::string_view text, float fontSize, const Vector2& box, TextAnchor alignment,
                bool wrap, float lineSpacing, std::vector<PlacedGlyph>& out);

}  // namespace engine::detail
