#pragma once

namespace kestrabo {

// The slingshot handle (UIDrag) and the timing cross (CrossMover).
struct AimConfig {
  float multiplyer = 8.0f;      // aim displacement per handle displacement, > 0
  float ZOffset = 0.0f;         // the aim base lies this far in front of the model box, world units
  float baseHeight = 1.1f;      // the aim base above the grid's floor, world units
  float launchDistance = 1.0f;  // shots leave this far in front of the camera, under the handle, world units
  float handleRadius = 85.0f;   // the handle, reference pixels (1080 x 1920 canvas), > 0
  float anchorRadius = 115.0f;  // the ring the handle rests in, reference pixels, > 0
  float anchorHeight = 430.0f;  // the ring's centre above the bottom edge, reference pixels, >= 0
  // CrossMover, the alternative aiming by timing.
  float crossSpeed = 0.5f;          // sweeps per second, > 0
  float crossRaycastRadius = 0.1f;  // world units, > 0

  friend bool operator==(const AimConfig&, const AimConfig&) = default;
};

}  // namespace kestrabo
