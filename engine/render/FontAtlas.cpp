/*
 * Packs distance-field pictures of glyphs from two font files into one texture and keeps a table
 * of their metrics and texture coordinates. Load comes first. After that, a code point met for the
 * first time goes through Lookup for its measures and Ready for its picture, and Rasterise takes
 * space from Allocate and writes the pixels. Forced calls bake and enlarge the texture at once,
 * while ordinary lookups obey the time budget and leave growth to NewFrame, which also resets that
 * budget.
 */
#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/render/IconNames.h"
#include "engine/render/Texture.h"

namespace engine {

// The info keeps a pointer into the font file's bytes rather than a copy, so the vector given to
// InitFace must outlive the face unchanged.
struct FontAtlas::FontFace {
  stbtt_fontinfo info{};
  float scale = 1.0f;  // font units to bake pixels
};

namespace {

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

// Uses the first font in the file. The scale maps the em, not ascent minus descent, to kBakeSize:
// a font of 1000 units per em gets 48 / 1000 = 0.048.
bool InitFace(const std::vector<unsigned char>& data, FontAtlas::FontFace& face) {
  int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face.info, data.data(), offset)) return false;
  face.scale = stbtt_ScaleForMappingEmToPixels(&face.info, FontAtlas::kBakeSize);
  return true;
}

// Keeps both fonts apart in one table. Unicode ends at 0x10FFFF, so the top bit is free: icon
// 0xF178 is stored under 0x8000F178.
constexpr uint32_t kIconKey = 0x80000000u;

}  // namespace

FontAtlas::FontAtlas() : texture_(std::make_unique<Texture>(kAtlasSize, kAtlasSize, Color{1, 1, 1, 0})) {
  texture_->name = "FontAtlas";
  texture_->filterMode = Texture::FilterMode::Bilinear;
}

FontAtlas::~FontAtlas() = default;

const char* FontAtlas::DefaultTextFont() {
  return "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
}
const char* FontAtlas::DefaultIconFont() {
  return "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf";
}

bool FontAtlas::Load(const std::string& textFont, const std::string& iconFont, std::string& error) {
  std::vector<unsigned char> data;
  auto face = std::make_unique<FontFace>();
  if (!ReadFile(textFont, data)) {
    error = "cannot read the font " + textFont;
    return false;
  }
  textData_ = std::move(data);
  if (!InitFace(textData_, *face)) {
    textData_.clear();
    error = "not a TrueType font: " + textFont;
    return false;
  }
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info, &asc, &desc, &gap);
  ascent_ = asc * face->scale;
  descent_ = desc * face->scale;
  lineGap_ = gap * face->scale;
  text_ = std::move(face);

  if (!iconFont.empty() && ReadFile(iconFont, iconData_)) {
    auto icons = std::make_unique<FontFace>();
    if (InitFace(iconData_, *icons))
      icons_ = std::move(icons);
    else
      iconData_.clear();
  }
  // Glyph pointers handed out earlier end here. Packing starts again near the corner, while the
  // texture keeps the size it has grown to.
  glyphs_.clear();
  pending_ = 0;
  shelfX_ = shelfY_ = 1;
  shelfH_ = 0;
  full_ = growWanted_ = false;
  return true;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) {
  return FindGlyph(codepoint, false);
}

const FontAtlas::Glyph* FontAtlas::FindIcon(uint32_t codepoint) {
  return FindIconGlyph(codepoint, false);
}

// Tries the table, the text font, the icon font and then '?'. The recursion is at most one level
// deep, since '?' itself has no further fallback.
const FontAtlas::Glyph* FontAtlas::FindGlyph(uint32_t codepoint, bool force) {
  if (!text_) return nullptr;
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return Ready(codepoint, it->second, force);
  // Index 0 means the font lacks the character. A space is let through regardless, so it never
  // turns into a question mark.
  if (stbtt_FindGlyphIndex(&text_->info, static_cast<int>(codepoint)) != 0 || codepoint == ' ')
    return Lookup(codepoint, force);
  if (const Glyph* g = FindIconGlyph(codepoint, force)) return g;
  // Fall back to the font's question mark rather than dropping the character.
  if (codepoint != '?') return FindGlyph('?', force);
  return nullptr;
}

const FontAtlas::Glyph* FontAtlas::FindIconGlyph(uint32_t codepoint, bool force) {
  if (!icons_) return nullptr;
  const uint32_t key = codepoint | kIconKey;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return Ready(key, it->second, force);
  if (stbtt_FindGlyphIndex(&icons_->info, static_cast<int>(codepoint)) == 0) return nullptr;
  return Lookup(key, force);
}

void FontAtlas::Bake(std::string_view utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    const uint32_t cp = NextCodepoint(utf8, i);
    if (cp != '\n') FindGlyph(cp, true);
  }
}

void FontAtlas::BakeCommonGlyphs() {
  if (!text_) return;
  for (uint32_t cp = 0x20; cp < 0x7F; ++cp) FindGlyph(cp, true);
  // Signs that formatted numbers and shortened names use.
  Bake("\u2026\u00B7\u00D7\u2013\u2014\u2018\u2019\u201C\u201D\u2022\u00B0\u20AC");
  for (uint32_t cp : IconNames::All()) FindIconGlyph(cp, true);
}

void FontAtlas::NewFrame() {
  spentMs_ = 0.0;
  bakedThisFrame_ = false;
  if (growWanted_) {
    growWanted_ = false;
    if (!Grow()) full_ = true;
  }
}

const FontAtlas::Glyph* FontAtlas::Ready(uint32_t key, Glyph& g, bool force) {
  if (g.pending && (force || CanBake())) Rasterise(key, g, force);
  return &g;
}

const FontAtlas::Glyph* FontAtlas::Lookup(uint32_t key, bool force) {
  // Metrics and the quad's box now, so layout is right before the picture exists.
  const bool icon = (key & kIconKey) != 0;
  const FontFace& face = icon ? *icons_ : *text_;
  const int cp = static_cast<int>(key & ~kIconKey);
  Glyph g;
  g.icon = icon;
  int advance = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&face.info, cp, &advance, &lsb);
  g.advance = advance * face.scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&face.info, cp, face.scale, face.scale, &x0, &y0, &x1, &y1);
  if (x0 != x1 && y0 != y1) {
    // The distance field's box: the bitmap's, padded by the spread.
    const int w = x1 - x0 + 2 * kPadding, h = y1 - y0 + 2 * kPadding;
    // The font library's y runs downwards, the quad's upwards. A box of x 2..22, y -34..0 gives w
    // = 20 + 12 = 32, h = 34 + 12 = 46 and the offset (2 - 6, -(-34 - 6 + 46)) = (-4, -6), so the
    // padding reaches six pixels below the baseline.
    g.offset = {static_cast<float>(x0 - kPadding), static_cast<float>(-(y0 - kPadding + h))};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.pending = true;
    ++pending_;
  }
  return Ready(key, glyphs_.emplace(key, g).first->second, force);
}

// Time is checked before a glyph, not during it, so the last one may overrun: with a budget of 2
// ms and 1.5 ms a glyph, the second starts at 1.5, ends at 3.0 and the third waits. A glyph that
// found no room stops unforced baking until the atlas has grown.
bool FontAtlas::CanBake() const {
  if (growWanted_ || full_) return false;
  return budgetMs_ <= 0.0 || !bakedThisFrame_ || spentMs_ < budgetMs_;
}

bool FontAtlas::Rasterise(uint32_t key, Glyph& g, bool force) {
  const int w = static_cast<int>(g.size.x), h = static_cast<int>(g.size.y);
  int x = 0, y = 0;
  while (!Allocate(w, h, x, y)) {
    // Between frames the atlas can grow at once; in a frame, quads already
    // written use the present texture coordinates, so it grows at NewFrame.
    if (!force) {
      growWanted_ = true;
      return false;
    }
    if (!Grow()) {
      full_ = true;
      return false;
    }
  }
  const auto t0 = std::chrono::steady_clock::now();
  const FontFace& face = (key & kIconKey) ? *icons_ : *text_;
  int sw = 0, sh = 0, xoff = 0, yoff = 0;
  // The outline lies at 128 and each pixel of distance changes the value by 128 / 6 = 21.3, so it
  // falls to 0 six pixels outside, where the padding ends.
  const float distScale = 128.0f / kPadding;
  unsigned char* sdf = stbtt_GetCodepointSDF(&face.info, face.scale, static_cast<int>(key & ~kIconKey), kPadding, 128,
                                             distScale, &sw, &sh, &xoff, &yoff);
  if (sdf) {
    // The bitmap comes top row first; the atlas keeps the bottom row at v = 0.
    const int width = texture_->width();
    auto& px = texture_->mutablePixels();
    for (int r = 0; r < std::min(h, sh); ++r) {
      const int ty = y + (h - 1 - r);
      for (int c = 0; c < std::min(w, sw); ++c) {
        const size_t o = (static_cast<size_t>(ty) * static_cast<size_t>(width) + static_cast<size_t>(x + c)) * 4;
        px[o + 0] = px[o + 1] = px[o + 2] = 255;
        px[o + 3] = sdf[r * sw + c];
      }
    }
    stbtt_FreeSDF(sdf, nullptr);
    texture_->ApplyRows(y, h);
  }
  const float iw = 1.0f / static_cast<float>(texture_->width()), ih = 1.0f / static_cast<float>(texture_->height());
  g.uv = {x * iw, y * ih, (x + w) * iw, (y + h) * ih};
  // Without a picture the glyph stays empty, yet it stops being pending so that it is not tried
  // again.
  g.empty = sdf == nullptr;
  g.pending = false;
  --pending_;
  spentMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  bakedThisFrame_ = true;
  return true;
}

// Fills shelves from left to right, with a pixel between neighbours so that bilinear filtering
// does not mix them. At width 1024, a 32-wide glyph at shelfX_ 1000 would need 1033 and moves to a
// new shelf; with shelfY_ 1 and shelfH_ 46 that shelf starts at y = 48.
bool FontAtlas::Allocate(int w, int h, int& x, int& y) {
  const int width = texture_->width(), height = texture_->height();
  if (w + 2 > width || h + 2 > height) return false;
  // Worked on as copies: a failed call leaves the shelves untouched, so the caller can grow the
  // atlas and retry.
  int sx = shelfX_, sy = shelfY_, sh = shelfH_;
  if (sx + w + 1 > width) {
    sy += sh + 1;
    sx = 1;
    sh = 0;
  }
  if (sy + h + 1 > height) return false;
  x = sx;
  y = sy;
  shelfX_ = sx + w + 1;
  shelfY_ = sy;
  shelfH_ = std::max(sh, h);
  return true;
}

// Goes from 1024 x 1024 to 1024 x 2048, then to 2048 x 2048, then refuses. The old texture object
// is destroyed, so references to it must be fetched again.
bool FontAtlas::Grow() {
  const int oldW = texture_->width(), oldH = texture_->height();
  if (oldW >= kMaxAtlasSize && oldH >= kMaxAtlasSize) return false;
  // Taller first: the shelves then simply go on upwards.
  const int newW = oldH > oldW ? oldW * 2 : oldW, newH = oldH > oldW ? oldH : oldH * 2;
  auto grown = std::make_unique<Texture>(newW, newH, Color{1, 1, 1, 0});
  grown->name = texture_->name;
  grown->filterMode = texture_->filterMode;
  const auto& from = texture_->pixels();
  auto& to = grown->mutablePixels();
  const auto rowBytes = static_cast<size_t>(oldW) * 4;
  for (int r = 0; r < oldH; ++r)
    std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(r * rowBytes), rowBytes,
                to.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(r) * static_cast<size_t>(newW) * 4));
  grown->Apply();
  // The old pixels keep their place in the corner of a larger texture, so coordinates shrink:
  // doubling the height turns v = 0.5 into 0.25.
  const float su = static_cast<float>(oldW) / static_cast<float>(newW);
  const float sv = static_cast<float>(oldH) / static_cast<float>(newH);
  for (auto& [key, g] : glyphs_) {
    if (g.empty) continue;
    g.uv.x *= su, g.uv.z *= su;
    g.uv.y *= sv, g.uv.w *= sv;
  }
  texture_ = std::move(grown);
  return true;
}

// Gives the widest line when the text has several. Advances are in bake pixels: a sum of 96 at
// size 24 gives 96 * 24 / 48 = 48.
float FontAtlas::MeasureWidth(std::string_view utf8, float fontSize) {
  float width = 0.0f, line = 0.0f;
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t cp = NextCodepoint(utf8, i);
    if (cp == '\n') {
      width = std::max(width, line);
      line = 0.0f;
      continue;
    }
    if (const Glyph* g = Find(cp)) line += g->advance;
  }
  return std::max(width, line) * fontSize / kBakeSize;
}

uint32_t FontAtlas::NextCodepoint(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  const int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
  // bytes. E2 82 AC starts with 0x02, becomes 0x82 and then 0x20AC.
  uint32_t cp = c & (0x3Fu >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3Fu);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp <= 0x10FFFF ? cp : 0xFFFD;
}

}  // namespace engine
