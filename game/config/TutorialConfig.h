#pragma once
#include <string>

#include "engine/math/MathTypes.h"

namespace kestrabo {

// The aiming demonstration of the very first level.
struct TutorialConfig {
  float speedIn = 0.1f;   // the demonstrated aim toward its target, world units per second, > 0
  float speedOut = 0.5f;  // and back to its start, world units per second, > 0
  // Where the demonstrated drag heads, reference pixels from the canvas
  // centre (1080 x 1920).
  engine::Vector2 target{-220.0f, -760.0f};
  std::string message{"Pull the slingshot back, aim at the animal and let go!"};
  std::string okButton{"GOT IT"};

  friend bool operator==(const TutorialConfig&, const TutorialConfig&) = default;
};

}  // namespace kestrabo
