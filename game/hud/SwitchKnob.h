#pragma once
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Slider;
}  // namespace engine

namespace kestrabo {

// The knob of an on/off switch: it stands inside the switch's track, at its
// left end when off and its right end when on, wherever the slider's value
// is set from.
class SwitchKnob : public engine::Component {
 public:
  engine::Slider* slider = nullptr;
  engine::RectTransform* knob = nullptr;  // a child of the track
  float margin = 10.0f;                   // canvas units between the knob and the track's ends

  void LateUpdate() override;
};

}  // namespace kestrabo
