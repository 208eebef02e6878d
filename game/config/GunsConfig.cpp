/*
 * Maps a projectile kind to its settings record and its button prices. Settings fold a weapon's
 * plain, TMP and Main kinds into one record, while prices keep plain and Main apart.
 */
#include "game/config/GunsConfig.h"

namespace kestrabo {

const GunConfig& GunsConfig::SettingsFor(ProjectileType kind) const {
  switch (kind) {
    case ProjectileType::Explosive:
    case ProjectileType::ExplosiveTMP:
    case ProjectileType::ExplosiveMain:
      return ExploSet;
    case ProjectileType::ShotGun:
    case ProjectileType::ShotGunTMP:
    case ProjectileType::ShotGunMain:
      return ShotGunSet;
    case ProjectileType::MachineGun:
    case ProjectileType::MachineGunTMP:
    case ProjectileType::MachineGunMain:
      return MachGunSet;
    case ProjectileType::Granade:
    case ProjectileType::GranadeTMP:
    case ProjectileType::GranadeMain:
      return GranadeSet;
    case ProjectileType::LaserBeam:
      return LaserBeamSet;
    case ProjectileType::GoTrouht:
      return GoTrouhtSet;
    case ProjectileType::Normal:
      break;
  }
  // Normal and any value outside the enumeration end here; with no default above, compilers can
  // warn about an unhandled kind.
  return NormalSet;
}

GunButtonConfig GunsConfig::PricesFor(ProjectileType kind) const {
  switch (kind) {
    case ProjectileType::Explosive:
      return Explosive;
    case ProjectileType::ShotGun:
      return ShotGun;
    case ProjectileType::MachineGun:
      return MachineGun;
    case ProjectileType::Granade:
      return Granade;
    // By default a further shot costs 300 here against 150 for Explosive, so the two cannot share
    // a case.
    case ProjectileType::ExplosiveMain:
      return ExplosiveMain;
    case ProjectileType::ShotGunMain:
      return ShotGunMain;
    case ProjectileType::MachineGunMain:
      return MachineGunMain;
    case ProjectileType::GranadeMain:
      return GranadeMain;
    default:
      // Both prices are 0; a new kind lands here silently until it gets a case.
      return {};
  }
}

}  // namespace kestrabo
