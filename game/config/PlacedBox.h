#pragma once
#include "engine/math/MathTypes.h"

namespace kestrabo {

// An axis-aligned box placed in the scene.
struct PlacedBox {
  engine::Vector3 center{0.0f};  // world units
  engine::Vector3 size{1.0f};    // world units, each > 0

  friend bool operator==(const PlacedBox&, const PlacedBox&) = default;
};

}  // namespace kestrabo
