/*
 * Turns each frame's unscaled duration into a smoothed frame rate and writes it with the frame
 * number into the label.
 */
#include "game/scene/ViewerFrameCounter.h"

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"

namespace kestrabo {

void ViewerFrameCounter::Update() {
  const engine::Time& t = runtime().time();
  if (t.unscaledDeltaTime > 0.0f) {
    const float now = 1.0f / t.unscaledDeltaTime;
    // The first sample is taken whole; later ones move a tenth: 60, then 30, gives 57.
    fps_ = fps_ <= 0.0f ? now : fps_ + (now - fps_) * 0.1f;
  }
  if (label) label->text = fmt::format("frame {}  ·  {:.0f} fps", t.frameCount, fps_);
}

}  // namespace kestrabo
