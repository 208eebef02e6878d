#pragma once
#include "game/common/AsingPhysics.h"
#include "game/common/ProjectileType.h"

namespace kestrabo {

// One gun kind's settings. The shooting manager owns the seven records;
// gun buttons and every projectile fired with them share them by
// reference, so a record is never copied into a projectile.
class ProjSets {
 public:
  ProjectileType ProjType = ProjectileType::Normal;  // whose contact rules a projectile follows
  float power = 1.0f;                                // impulse scale of the explosion
  float radius = 1.0f;                               // explosion radius before the projectile's size
  float upwardsModifier = 0.0f;
  int forceMode = 0;
  AsingPhysics assignPSX = AsingPhysics::Both;  // how caught voxels fall
  int ifBothPhysxEveryX = 2;                    // the mix parameter for Both
  float shootTime = 0.3f;
  bool isTimeBased = false;
  bool TopDown = false;
  float AimSpeed = 1.0f;
};

}  // namespace kestrabo
