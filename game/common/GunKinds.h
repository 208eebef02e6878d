#pragma once
#include "game/common/ProjectileType.h"

namespace kestrabo {

// The gun kinds that have a button, in button order.
inline constexpr ProjectileType kGunButtonKinds[] = {
    ProjectileType::Normal,        ProjectileType::Explosive,     ProjectileType::ShotGun,
    ProjectileType::MachineGun,    ProjectileType::Granade,       ProjectileType::ExplosiveTMP,
    ProjectileType::ShotGunTMP,    ProjectileType::MachineGunTMP, ProjectileType::GranadeTMP,
    ProjectileType::ExplosiveMain, ProjectileType::ShotGunMain,   ProjectileType::MachineGunMain,
    ProjectileType::GranadeMain};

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

// Lent by a bonus bird.
constexpr bool IsTemporaryGun(ProjectileType t) {
  return t == ProjectileType::ExplosiveTMP || t == ProjectileType::ShotGunTMP || t == ProjectileType::MachineGunTMP ||
         t == ProjectileType::GranadeTMP;
}

// The special gun of a special level.
constexpr bool IsLevelGun(ProjectileType t) {
  return t == ProjectileType::ExplosiveMain || t == ProjectileType::ShotGunMain ||
         t == ProjectileType::MachineGunMain || t == ProjectileType::GranadeMain;
}

// The weapon a kind belongs to: 0 the normal ball, then explosive, shotgun,
// machine gun, grenade. A bought gun, its lent partner and its level gun
// never show at once, so their buttons share one place.
constexpr int WeaponSlot(ProjectileType t) {
  if (t == ProjectileType::Normal) return 0;
  if (t == ProjectileType::Explosive || t == ProjectileType::ExplosiveTMP || t == ProjectileType::ExplosiveMain)
    return 1;
  if (IsShotGun(t)) return 2;
  if (IsMachineGun(t)) return 3;
  return 4;
}

}  // namespace kestrabo
