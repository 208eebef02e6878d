#pragma once
#include "engine/math/Color.h"

namespace kestrabo {

// The ballistic planning and its preview.
struct TrajectoryConfig {
  float InTime = 1.0f;  // flight time from launch to the aim point, real seconds, > 0
  int balls = 12;       // trajectory balls in the preview row, >= 2
  engine::Color ballColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color markerColor{1.0f, 0.35f, 0.25f, 1.0f};  // the target marker
  float markerSize = 0.45f;                             // world units, > 0
  float markerLift = 0.0f;  // the marker stands this far in front of the aim point, towards the eye, world units

  friend bool operator==(const TrajectoryConfig&, const TrajectoryConfig&) = default;
};

}  // namespace kestrabo
