#pragma once
#include <string_view>

namespace kestrabo {

// Every gun kind. The numbers are stored and compared by value, so they never
// change: bought guns 1-4, temporary guns 7-10 (lent by bonus birds), level
// guns 11-14 (the special gun of a special level).
enum class ProjectileType : int {
  Normal = 0,
  Explosive = 1,
  ShotGun = 2,
  MachineGun = 3,
  Granade = 4,
  LaserBeam = 5,
  GoTrouht = 6,
  ExplosiveTMP = 7,
  ShotGunTMP = 8,
  MachineGunTMP = 9,
  GranadeTMP = 10,
  ExplosiveMain = 11,
  ShotGunMain = 12,
  MachineGunMain = 13,
  GranadeMain = 14,
};

// The kind's name as written in the code, for log lines; "" for a number
// outside the enumeration.
std::string_view ToString(ProjectileType type);

}  // namespace kestrabo
