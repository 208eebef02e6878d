#pragma once
#include "engine/core/Component.h"

namespace kestrabo {

// The bang of a confetti piece, when it goes off.
class PlayConfettiSoundOnAwake : public engine::Component {
 public:
  void Start() override;
};

}  // namespace kestrabo
