#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/MathTypes.h"

namespace engine {

class Texture;

// Signed-distance glyphs of the text font and the icon font in one texture.
// One atlas serves every size: a glyph is baked once at kBakeSize pixels and
// scaled, and its distance field gives crisp edges, outlines and shadows at
// any size.
//
// Rasterising a distance field costs about a millisecond a glyph, so the
// texts a game knows are baked up front (Bake, BakeCommonGlyphs) behind a
// loading screen. A glyph met later is measured at once (layout never
// waits) but drawn into the atlas only while the frame's bake budget lasts;
// until then it lays out as blank space. When the atlas has no room left it
// grows at the next frame, up to kMaxAtlasSize on a side.
//
// A code point missing from the text font is looked up in the icon font, so
// icons can sit inside strings (see IconNames for their code points).
class FontAtlas {
 public:
  struct Glyph {
    Vector4 uv{0.0f};      // u0, v0, u1, v1 in the atlas
    Vector2 offset{0.0f};  // bottom-left of the quad from the pen on the baseline, bake pixels, y up
    Vector2 size{0.0f};    // quad size, bake pixels
    float advance = 0.0f;  // bake pixels
    bool icon = false;
    bool empty = true;     // nothing to draw (a space, or not baked yet)
    bool pending = false;  // has a picture that is not in the atlas yet
  };

  static constexpr float kBakeSize = 48.0f;   // pixel height of the font's em when baked
  static constexpr int kPadding = 6;          // distance-field spread, pixels
  static constexpr int kAtlasSize = 1024;     // first size of the atlas texture
  static constexpr int kMaxAtlasSize = 2048;  // what every GL ES 3 / WebGL 2 device can hold

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  static const char* DefaultTextFont();
  static const char* DefaultIconFont();

  // Loads the two font files; false with a reason when the text font cannot
  // be read (icons are optional: missing icons draw nothing).
  bool Load(const std::string& textFont, const std::string& iconFont, std::string& error);
  bool loaded() const { return !textData_.empty(); }

  // The glyph of a code point, measured on first use and baked within the
  // frame's budget; nullptr only when neither font has it (nor a '?').
  const Glyph* Find(uint32_t codepoint);
  // The glyph of an icon code point from the icon font only.
  const Glyph* FindIcon(uint32_t codepoint);

  // Bakes every character of a UTF-8 text now, whatever the budget.
  void Bake(std::string_view utf8);
  // Bakes printable ASCII (digits, signs, letters), common typographic signs
  // and every icon IconNames knows.
  void BakeCommonGlyphs();

  // Milliseconds of baking allowed per frame; 0 or less: no limit. The
  // first glyph of a frame is always baked, so text always comes through.
  void SetFrameBudget(double ms) { budgetMs_ = ms; }
  // Starts the next frame's budget and grows the atlas if it ran out of
  // room. Called between frames, when no drawn quad refers to the old
  // texture coordinates.
  void NewFrame();
  int pendingCount() const { return pending_; }

  // Line metrics at a font size (pixels per em).
  float Ascent(float fontSize) const { return ascent_ * fontSize / kBakeSize; }
  float Descent(float fontSize) const { return descent_ * fontSize / kBakeSize; }  // negative
  float LineHeight(float fontSize) const { return (ascent_ - descent_ + lineGap_) * fontSize / kBakeSize; }
  // Width of one line of UTF-8 text at a font size.
  float MeasureWidth(std::string_view utf8, float fontSize);

  // The atlas texture; a new one after the atlas grows.
  Texture& texture() { return *texture_; }
  const Texture& texture() const { return *texture_; }
  int glyphCount() const { return static_cast<int>(glyphs_.size()); }
  // No room left at kMaxAtlasSize: glyphs not yet baked stay blank.
  bool full() const { return full_; }

  // Decodes one UTF-8 code point at `i` and advances it; malformed bytes
  // give U+FFFD and advance by one.
  static uint32_t NextCodepoint(std::string_view s, size_t& i);

  // Parsed font file (stb_truetype state, defined in the .cpp).
  struct FontFace;

 private:
  const Glyph* FindGlyph(uint32_t codepoint, bool force);
  const Glyph* FindIconGlyph(uint32_t codepoint, bool force);
  const Glyph* Lookup(uint32_t key, bool force);  // measures a glyph not met before
  const Glyph* Ready(uint32_t key, Glyph& g, bool force);
  bool CanBake() const;
  bool Rasterise(uint32_t key, Glyph& g, bool force);
  bool Allocate(int w, int h, int& x, int& y);
  bool Grow();

  std::vector<unsigned char> textData_;
  std::vector<unsigned char> iconData_;
  std::unique_ptr<FontFace> text_;
  std::unique_ptr<FontFace> icons_;
  std::unique_ptr<Texture> texture_;
  // key: code point, icons with the top bit set. Node-based, so glyph
  // pointers stay valid while glyphs are added.
  std::unordered_map<uint32_t, Glyph> glyphs_;
  float ascent_ = 38.0f, descent_ = -10.0f, lineGap_ = 0.0f;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
  bool full_ = false;
  bool growWanted_ = false;
  double budgetMs_ = 0.0;
  double spentMs_ = 0.0;
  bool bakedThisFrame_ = false;
  int pending_ = 0;
};

}  // namespace engine
