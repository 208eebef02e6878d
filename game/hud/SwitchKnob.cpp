#include "game/hud/SwitchKnob.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace kestrabo {

void SwitchKnob::LateUpdate() {
  if (!slider || !knob) return;
  const float v = slider->normalizedValue();
  // Anchor and pivot at the same fraction: the knob's left edge on the
  // track's left end at 0, its right edge on the right end at 1.
  knob->anchorMin.x = knob->anchorMax.x = v;
  knob->pivot.x = v;
  knob->anchoredPosition.x = margin * (1.0f - 2.0f * v);
}

}  // namespace kestrabo
