#pragma once
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace kestrabo {

// Where the main camera stands and how it sees. The camera is shaken
// inside its rig, so the placement is the rig's.
struct CameraConfig {
  engine::Vector3 position{0.0f, 2.2f, -8.8f};          // world units
  engine::Vector3 lookAt{0.0f, 1.7f, 0.0f};             // world point it faces; not the position
  float fieldOfView = 60.0f;                            // vertical, degrees, in (0, 180)
  float nearClip = 0.1f;                                // world units, > 0
  float farClip = 100.0f;                               // world units, > nearClip
  engine::Color background{0.55f, 0.78f, 0.95f, 1.0f};  // the sky behind the model
  float shakeAmount = 0.06f;                            // CameraShake: largest offset, world units, >= 0

  friend bool operator==(const CameraConfig&, const CameraConfig&) = default;
};

}  // namespace kestrabo
