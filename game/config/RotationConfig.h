#pragma once
#include "game/config/CurveConfig.h"

namespace kestrabo {

// SwipeToRotate: the model turns about the vertical axis in steps.
struct SwipeConfig {
  int DefaultDPi = 96;   // reference screen density, dots per inch, >= 1
  int RotateEvery = 15;  // step, degrees, 1..360

  friend bool operator==(const SwipeConfig&, const SwipeConfig&) = default;
};

// AutoRotator: a gentle sway of its object back and forth.
struct SwayConfig {
  bool AutoRotate = true;
  bool RotateRBD = false;    // sway on the physics clock through a kinematic body
  float RotateFrom = -3.0f;  // degrees
  float RotateTo = 3.0f;     // degrees
  float speed = 0.125f;      // curve passes per second, >= 0
  CurveConfig myCurve{{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}};  // weight over 0..1

  friend bool operator==(const SwayConfig&, const SwayConfig&) = default;
};

struct RotationConfig {
  SwipeConfig swipe;
  SwayConfig sway;

  friend bool operator==(const RotationConfig&, const RotationConfig&) = default;
};

}  // namespace kestrabo
