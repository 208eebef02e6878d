// The interface pass: every canvas's draw list as one batch of quads.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/render/IconNames.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/RenderScratch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Goes into the first params slot of every quad of an outlined text. Icons and texts without an
// outline pass zero there.
constexpr float kGlyphOutline = 0.17f;

// The quad of an element on the screen: its bottom-left corner and the two
// edge vectors, in target pixels.
struct Frame {
  // Taken from three corners of the element, so a turned element keeps its rotation. At() measures
  // x and y in target pixels along the two edges and divides by their lengths, so neither may be
  // zero; PrepareInterface drops such elements before it pushes a quad.
  Vector2 origin, ex, ey;
  float width, height;  // lengths of ex and ey
  Vector2 At(float x, float y) const { return origin + ex * (x / width) + ey * (y / height); }
};

// lo and hi are opposite corners in target pixels within the frame, and uv holds the texture
// coordinates of lo in x, y and of hi in z, w. They may lie outside the frame, as a shadow's do,
// since At() extrapolates.
void PushQuad(std::vector<UiVertex>& out, const Frame& f, const Vector2& lo, const Vector2& hi, const Vector4& uv,
              const Color& color, float mode, const Vector4& params, float radius) {
  const Vector2 half = (hi - lo) * 0.5f;
  const Vector2 corners[4] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
  const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
  UiVertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = f.At(corners[i].x, corners[i].y);
    v[i].uv = uvs[i];
    // Measured from the quad's own centre, so local runs from -half to +half whatever the
    // element's place or rotation.
    v[i].local = corners[i] - (lo + half);
    v[i].half = half;
    v[i].color = color;
    v[i].params = params;
    v[i].radius = radius;
    v[i].mode = mode;
  }
  // Two triangles that share the diagonal from lo to hi. Vertices are repeated rather than
  // indexed, so each quad adds exactly six.
  out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

// Reads the draw lists as they stand, without a new layout, and repeats the alpha and empty text
// tests of PrepareInterface. On failure it fills error and returns false; with no texts it still
// writes a valid empty array.
bool Renderer::WriteInterfaceTexts(const std::string& path, std::string& error) const {
  const Vector2Int screen = screenSize();
  const Vector2Int target = frame_.targetSize;
  const Vector2 toTarget(float(target.x) / float(std::max(1, screen.x)),
                         float(target.y) / float(std::max(1, screen.y)));
  std::ofstream out(path, std::ios::trunc);
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  // One entry per text drawn in the last frame; boxes are the picture's
  // pixels with the origin at its top left, as image tools count them.
  out << "[";
  bool first = true;
  for (Canvas* canvas : FindCanvases()) {
    for (const Canvas::DrawItem& item : canvas->drawList()) {
      if (item.kind != Canvas::DrawItem::Kind::Text || !item.graphic || item.color.a <= 0.001f) continue;
      const auto* text = static_cast<const Text*>(item.graphic);
      if (text->text.empty()) continue;
      // Starts inside out so that the first corner sets all four bounds. The result is the upright
      // box around the text, even when the element is rotated.
      float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
      for (const Vector3& c : item.corners) {
        x0 = std::min(x0, c.x * toTarget.x), x1 = std::max(x1, c.x * toTarget.x);
        y0 = std::min(y0, c.y * toTarget.y), y1 = std::max(y1, c.y * toTarget.y);
      }
      if (x1 - x0 < 1.0f || y1 - y0 < 1.0f) continue;
      char box[160];
      // The box is left, top, right, bottom. Interface y grows upwards, so the top comes from y1:
      // with a target 720 high, y0 = 100 and y1 = 140 give 580 and 620.
      std::snprintf(box, sizeof box, "[%.1f, %.1f, %.1f, %.1f], \"fill\": [%.4f, %.4f, %.4f, %.4f], \"px\": %.1f", x0,
                    float(target.y) - y1, x1, float(target.y) - y0, item.color.r, item.color.g, item.color.b,
                    item.color.a, text->fontSize * item.pixelScale.y * toTarget.y);
      out << (first ? "\n" : ",\n") << "  {\"text\": " << JsonString(text->text) << ", \"box\": " << box
          << ", \"outline\": " << (text->outline ? "true" : "false") << "}";
      first = false;
    }
  }
  out << "\n]\n";
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// Without an event system there are no canvases, so both callers see an empty interface rather
// than an error.
std::vector<Canvas*> Renderer::FindCanvases() const {
  if (runtime_.hasEventSystem()) return runtime_.eventSystem().canvases();
  return {};
}

// Appends to frame_.uiVertices without clearing it, canvas by canvas and in draw list order. Later
// quads therefore follow the ones they should cover.
void Renderer::PrepareInterface() {
  std::vector<Canvas*> canvases = FindCanvases();
  if (canvases.empty()) return;
  const Vector2Int screen = screenSize();
  const Vector2Int target = frame_.targetSize;
  // Interface positions are screen pixels; the picture may be drawn smaller.
  const Vector2 toTarget(float(target.x) / float(std::max(1, screen.x)),
                         float(target.y) / float(std::max(1, screen.y)));
  std::vector<UiVertex>& out = frame_.uiVertices;
  FontAtlas* atlas = nullptr;

  for (Canvas* canvas : canvases) {
    canvas->UpdateLayout();
    for (const Canvas::DrawItem& item : canvas->drawList()) {
      if (item.color.a <= 0.001f || !item.graphic) continue;
      Frame f;
      // Corner 0 is the bottom left, 1 the top left and 3 the bottom right. Scaling comes before
      // the lengths are taken, so everything below works in target pixels.
      f.origin = Vector2(item.corners[0]) * toTarget;
      f.ex = (Vector2(item.corners[3]) - Vector2(item.corners[0])) * toTarget;
      f.ey = (Vector2(item.corners[1]) - Vector2(item.corners[0])) * toTarget;
      f.width = glm::length(f.ex);
      f.height = glm::length(f.ey);
      if (f.width < 1e-3f || f.height < 1e-3f) continue;
      // Target pixels per canvas unit.
      const float unit = item.pixelScale.y * f.height /
                         std::max(1e-3f, glm::length(Vector2(item.corners[1]) - Vector2(item.corners[0])));
      const Vector2 size(f.width, f.height);

      if (item.kind == Canvas::DrawItem::Kind::Image) {
        const auto* image = static_cast<const Image*>(item.graphic);
        const std::string& sprite = image->sprite;
        if (sprite.rfind("icon:", 0) == 0) {
          // Fetched at the first icon or text, so an interface of plain images never asks for the
          // fonts.
          if (!atlas) atlas = &fonts();
          uint32_t cp = IconNames::Codepoint(std::string_view(sprite).substr(5));
          const FontAtlas::Glyph* g = cp ? atlas->FindIcon(cp) : nullptr;
          // An unknown icon name draws nothing; it doesn't fall through to the plain rectangle and
          // its warning below.
          if (!g || g->empty) continue;
          // The icon's em square fills the shorter side of the rectangle.
          const float scale = std::min(size.x, size.y) / FontAtlas::kBakeSize;
          const Vector2 gs = g->size * scale;
          const Vector2 lo = size * 0.5f - gs * 0.5f;
          // Downwards by 4% of the shorter side, but at least one pixel: 50 pixels give 2, while
          // 20 would give 0.8 and get 1. The shadow's alpha is scaled by the item's so both fade
          // together.
          const Vector2 shadow(0.0f, -std::max(1.0f, 0.04f * std::min(size.x, size.y)));
          Color sc{0.1f, 0.05f, 0.15f, 0.28f * item.color.a};
          PushQuad(out, f, lo + shadow, lo + shadow + gs, g->uv, sc, kUiGlyph, {0.0f, 0.12f, 0, 0}, 0.0f);
          PushQuad(out, f, lo, lo + gs, g->uv, item.color, kUiGlyph, {0.0f, 0.0f, 0, 0}, 0.0f);
          continue;
        }
        float radius = std::max(0.0f, image->cornerRadius * unit);
        if (sprite == "circle") {
          radius = std::min(size.x, size.y) * 0.5f;
        } else if (!sprite.empty() && warnedSprites_.insert(sprite).second) {
          Log::Write("render", "no sprite named \"" + sprite + "\": drawn as a plain rectangle");
        }
        // A larger radius would make opposite corners overlap. A 100 by 30 element with radius 40
        // gets 15.
        radius = std::min(radius, std::min(size.x, size.y) * 0.5f);
        Vector4 params{1.0f, 0.0f, 0.0f, 0.0f};
        float mode = kUiRect;
        if (image->type == Image::Type::Filled) {
          // params.x carries the filled share. An amount of zero or less pushes no quad at all,
          // and one above 1 counts as full.
          const float amount = std::clamp(image->fillAmount, 0.0f, 1.0f);
          if (amount <= 0.0f) continue;
          switch (image->fillMethod) {
            case Image::FillMethod::Horizontal:
              params = {amount, 0.0f, image->fillOrigin == 1 ? 1.0f : 0.0f, 0};
              break;
            case Image::FillMethod::Vertical:
              params = {amount, 1.0f, image->fillOrigin == 1 ? 1.0f : 0.0f, 0};
              break;
            case Image::FillMethod::Radial360: {
              // Origins: bottom, right, top, left; angles in turns counter-clockwise from +x.
              static constexpr float kStart[4] = {0.75f, 0.0f, 0.25f, 0.5f};
              mode = kUiRadial;
              // The clamp keeps an out of range origin inside kStart. Origin 2 with a clockwise
              // fill gives a start of 0.25, the top, and a direction of -1.
              params = {amount, kStart[std::clamp(image->fillOrigin, 0, 3)], image->fillClockwise ? -1.0f : 1.0f, 0};
              break;
            }
          }
        }
        PushQuad(out, f, Vector2(0.0f), size, Vector4(0.0f), item.color, mode, params, radius);
      } else if (item.kind == Canvas::DrawItem::Kind::Text) {
        const auto* text = static_cast<const Text*>(item.graphic);
        if (text->text.empty()) continue;
        if (!atlas) atlas = &fonts();
        if (!atlas->loaded()) continue;
        // Font size in target pixels: size 24 with a pixel scale of 1.5 and a picture at half the
        // screen's height gives a unit of 0.75 and 18 pixels. Texts below one pixel are skipped.
        const float fontPx = text->fontSize * unit;
        if (fontPx < 1.0f) continue;
        // The glyphs land in the shared scratch list, which both loops below read before the next
        // text lays out its own.
        detail::LayoutText(*atlas, text->text, fontPx, size, text->alignment, true, text->lineSpacing,
                           scratch_->glyphs);
        const float outline = text->outline ? kGlyphOutline : 0.0f;
        // A soft drop shadow under outlined labels so they read over any sky.
        if (text->outline) {
          const Vector2 drop(0.0f, -std::max(1.0f, fontPx * 0.06f));
          const Color sc{0.08f, 0.04f, 0.12f, 0.35f * item.color.a};
          // All shadows go in before the first letter. Pushed letter by letter, a shadow would
          // come after the previous letter and darken it.
          for (const detail::PlacedGlyph& g : scratch_->glyphs)
            PushQuad(out, f, g.position + drop, g.position + drop + g.size, g.glyph->uv, sc, kUiGlyph,
                     {outline, 0.1f, 0, 0}, 0.0f);
        }
        for (const detail::PlacedGlyph& g : scratch_->glyphs)
          PushQuad(out, f, g.position, g.position + g.size, g.glyph->uv, item.color, kUiGlyph, {outline, 0.0f, 0, 0},
                   0.0f);
      }
    }
  }
}

}  // namespace engine
