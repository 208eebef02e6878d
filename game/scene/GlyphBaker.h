#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace kestrabo {

// Draws glyphs into the font atlas a few each frame, within `msPerFrame`,
// and switches itself off once its list is done. The game scene gives it
// what its first screen does not show, so that the frame that builds the
// scene bakes only the letters the player sees first and the rest follow
// behind the loading card and in the first moments of play.
class GlyphBaker : public engine::Component {
 public:
  double msPerFrame = 4.0;

  // Adds every code point of a UTF-8 text, and code points as they are.
  void Queue(std::string_view utf8);
  void Queue(const std::vector<uint32_t>& codepoints);
  bool done() const { return next_ >= queue_.size(); }

  void Update() override;

 private:
  std::vector<uint32_t> queue_;
  size_t next_ = 0;
};

}  // namespace kestrabo
