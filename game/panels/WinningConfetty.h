#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/random/Random.h"
#include "engine/routine/Routine.h"

namespace engine {
class SceneObject;
}

namespace kestrabo {

// The confetti of a won level: its pieces go off one after another, each
// once, in a random order a tenth to three tenths of a second apart, and
// five seconds after the last the whole effect removes itself. The order
// and the gaps come from a generator of its own, so the celebration does
// not change the game's random draws.
class WinningConfetty : public engine::Component {
 public:
  std::vector<engine::SceneObject*> ConfettyGroup;
  std::vector<engine::SceneObject*> ConfettyGroupClone;  // the pieces still to go off
  uint32_t seed = 0;                                     // mixed with the frame it wakes on

  void Awake() override;
  void Start() override;

 private:
  engine::Routine GoOff();
  engine::Random random_;
};

}  // namespace kestrabo
