#include "game/scene/GlyphBaker.h"

#include <chrono>

#include "engine/core/Runtime.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/IconNames.h"
#include "engine/render/Renderer.h"

namespace kestrabo {

void GlyphBaker::Queue(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) queue_.push_back(engine::FontAtlas::NextCodepoint(utf8, i));
}

void GlyphBaker::Queue(const std::vector<uint32_t>& codepoints) {
  queue_.insert(queue_.end(), codepoints.begin(), codepoints.end());
}

void GlyphBaker::Update() {
  if (!runtime().hasRenderer() || done()) {
    SetEnabled(false);
    return;
  }
  engine::FontAtlas& fonts = runtime().renderer().fonts();
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // At least one glyph a frame, so the list always comes to an end. An
  // icon's code point is not in the text font: it is baked from the icons.
  do {
    fonts.Bake(engine::IconNames::EncodeUtf8(queue_[next_++]));
  } while (!done() && std::chrono::duration<double, std::milli>(Clock::now() - start).count() < msPerFrame);
  if (done()) SetEnabled(false);
}

}  // namespace kestrabo
