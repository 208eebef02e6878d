/*
 * Lets a slider move its fill at once, outside a layout pass.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/detail/LayoutPass.h"

namespace engine {

void Slider::UpdateVisuals() {
  detail::LayoutPass::ApplySlider(*this);
}

}  // namespace engine
