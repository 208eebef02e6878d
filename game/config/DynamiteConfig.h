#pragma once
#include "engine/math/MathTypes.h"

namespace kestrabo {

// A dynamite block placed near the model: the first thing to touch it sets
// it off.
struct DynamiteConfig {
  engine::Vector3 position{0.0f};  // world units
  float size = 0.3f;               // edge of the block and its trigger, world units, > 0
  float radius = 5.0f;             // blast radius, world units, > 0
  float Explopower = 1.0f;         // impulse scale, >= 0

  friend bool operator==(const DynamiteConfig&, const DynamiteConfig&) = default;
};

}  // namespace kestrabo
