#pragma once
#include "game/common/AsingPhysics.h"

namespace kestrabo {

// One gun kind's settings, as the shooting manager's settings record
// carries them. The defaults are the record's own; the scene gives each
// gun its values.
struct GunConfig {
  float power = 1.0f;                           // impulse scale of the explosion, >= 0
  float radius = 1.0f;                          // explosion radius, world units at the projectile's size 1, > 0
  AsingPhysics assignPSX = AsingPhysics::Both;  // how the caught voxels fall
  // The mix for Both: 1 gives every second caught voxel full physics, 0 and
  // any other value give all of them the cheap fake motion. >= 0.
  int ifBothPhysxEveryX = 2;
  // Carried by the record and read by no rule of the game; optional in the file.
  float upwardsModifier = 0.0f;
  int forceMode = 0;
  float shootTime = 0.3f;  // seconds, >= 0
  bool isTimeBased = false;
  bool TopDown = false;
  float AimSpeed = 1.0f;  // >= 0

  friend bool operator==(const GunConfig&, const GunConfig&) = default;
};

}  // namespace kestrabo
