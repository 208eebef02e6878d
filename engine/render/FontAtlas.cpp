#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/render/Texture.h"

namespace engine {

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

bool InitFace(const std::vector<unsigned char>& data, FontAtlas::FontFace& face) {
  int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face.info, data.data(), offset)) return false;
  face.scale = stbtt_ScaleForMappingEmToPixels(&face.info, FontAtlas::kBakeSize);
  return true;
}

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
  glyphs_.clear();
  shelfX_ = shelfY_ = 1;
  shelfH_ = 0;
  full_ = false;
  return true;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) {
  if (!text_) return nullptr;
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;
  if (stbtt_FindGlyphIndex(&text_->info, static_cast<int>(codepoint)) != 0 || codepoint == ' ')
    return Bake(codepoint, codepoint, *text_, false);
  if (const Glyph* g = FindIcon(codepoint)) return g;
  // Fall back to the font's question mark rather than dropping the character.
  if (codepoint != '?') return Find('?');
  return nullptr;
}

const FontAtlas::Glyph* FontAtlas::FindIcon(uint32_t codepoint) {
  if (!icons_) return nullptr;
  const uint32_t key = codepoint | kIconKey;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  if (stbtt_FindGlyphIndex(&icons_->info, static_cast<int>(codepoint)) == 0) return nullptr;
  return Bake(key, codepoint, *icons_, true);
}

bool FontAtlas::Allocate(int w, int h, int& x, int& y) {
  if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfY_ += shelfH_ + 1;
    shelfX_ = 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

const FontAtlas::Glyph* FontAtlas::Bake(uint32_t key, uint32_t codepoint, FontFace& face, bool icon) {
  Glyph g;
  g.icon = icon;
  int advance = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(codepoint), &advance, &lsb);
  g.advance = advance * face.scale;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  const float distScale = 128.0f / kPadding;
  unsigned char* sdf = stbtt_GetCodepointSDF(&face.info, face.scale, static_cast<int>(codepoint), kPadding, 128,
                                             distScale, &w, &h, &xoff, &yoff);
  if (sdf && w > 0 && h > 0) {
    int x = 0, y = 0;
    if (!Allocate(w, h, x, y)) {
      stbtt_FreeSDF(sdf, nullptr);
      full_ = true;
      return nullptr;
    }
    // The bitmap comes top row first; the atlas keeps the bottom row at v = 0.
    auto& px = texture_->mutablePixels();
    for (int r = 0; r < h; ++r) {
      int ty = y + (h - 1 - r);
      for (int c = 0; c < w; ++c) {
        size_t o = (static_cast<size_t>(ty) * kAtlasSize + static_cast<size_t>(x + c)) * 4;
        px[o + 0] = px[o + 1] = px[o + 2] = 255;
        px[o + 3] = sdf[r * w + c];
      }
    }
    texture_->Apply();
    const float inv = 1.0f / kAtlasSize;
    g.uv = {x * inv, y * inv, (x + w) * inv, (y + h) * inv};
    g.offset = {static_cast<float>(xoff), static_cast<float>(-(yoff + h))};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.empty = false;
  }
  if (sdf) stbtt_FreeSDF(sdf, nullptr);
  return &glyphs_.emplace(key, g).first->second;
}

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
