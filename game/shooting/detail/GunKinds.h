#pragma once
#include "game/common/ProjectileType.h"

namespace kestrabo::detail {

// The three gun families whose rules differ, tested by value everywhere:
// the bought gun, its temporary partner and the level gun of each weapon.
constexpr bool IsMachineGun(ProjectileType t) {
  return t == ProjectileType::MachineGun || t == ProjectileType::MachineGunTMP || t == ProjectileType::MachineGunMain;
}
constexpr bool IsShotGun(ProjectileType t) {
  return t == ProjectileType::ShotGun || t == ProjectileType::ShotGunTMP || t == ProjectileType::ShotGunMain;
}
constexpr bool IsGranade(ProjectileType t) {
  return t == ProjectileType::Granade || t == ProjectileType::GranadeTMP || t == ProjectileType::GranadeMain;
}

}  // namespace kestrabo::detail
