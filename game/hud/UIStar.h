#pragma once
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

namespace kestrabo {

class AnimationPlayer;

// One star of the bonus-level row: its lit image pops in and out through
// two animation players; StarActivated says whether it counts as lit.
class UIStar : public engine::Component {
 public:
  engine::RectTransform* ActivatedImage = nullptr;  // shown by scale 1
  bool StarActivated = false;
  AnimationPlayer* AnimIn = nullptr;
  AnimationPlayer* AnimOut = nullptr;
};

}  // namespace kestrabo
