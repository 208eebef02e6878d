#pragma once
#include "game/common/ProjectileType.h"
#include "game/config/GunButtonConfig.h"
#include "game/config/GunConfig.h"

namespace kestrabo {

// The seven gun settings records and the prices of the gun buttons.
// Temporary guns share their weapon's record and cannot be bought; the
// normal ball is free.
struct GunsConfig {
  // A plain ball: a fist-sized bite, half the caught voxels tumbling with
  // full physics.
  GunConfig NormalSet{.power = 1.5f, .radius = 0.45f, .assignPSX = AsingPhysics::Both, .ifBothPhysxEveryX = 1};
  // Clearly stronger than the ball: a much wider crater and a hard push.
  GunConfig ExploSet{.power = 4.0f, .radius = 0.75f, .assignPSX = AsingPhysics::Both, .ifBothPhysxEveryX = 1};
  // Six scattered pellets, each a small bite.
  GunConfig ShotGunSet{.power = 1.6f, .radius = 0.36f, .assignPSX = AsingPhysics::Both, .ifBothPhysxEveryX = 1};
  // A stream of small hits; all fake motion keeps the many voxels cheap.
  GunConfig MachGunSet{.power = 1.0f, .radius = 0.28f, .assignPSX = AsingPhysics::OnlyFake, .ifBothPhysxEveryX = 2};
  // The delayed blast happens with the solid sphere shrunk to a fifth, so
  // its radius is five times the blast it gives (4.5 -> 0.9 world units).
  GunConfig GranadeSet{.power = 6.0f, .radius = 4.5f, .assignPSX = AsingPhysics::Both, .ifBothPhysxEveryX = 1};
  GunConfig GoTrouhtSet;
  GunConfig LaserBeamSet;

  GunButtonConfig Explosive{.ActivationPrice = 900, .AmmoPrice = 150};
  GunButtonConfig ShotGun{.ActivationPrice = 800, .AmmoPrice = 120};
  GunButtonConfig MachineGun{.ActivationPrice = 1800, .AmmoPrice = 450};
  GunButtonConfig Granade{.ActivationPrice = 1100, .AmmoPrice = 200};
  // Level guns: the special gun of a special level; only more shots are sold.
  GunButtonConfig ExplosiveMain{.ActivationPrice = 0, .AmmoPrice = 300};
  GunButtonConfig ShotGunMain{.ActivationPrice = 0, .AmmoPrice = 240};
  GunButtonConfig MachineGunMain{.ActivationPrice = 0, .AmmoPrice = 900};
  GunButtonConfig GranadeMain{.ActivationPrice = 0, .AmmoPrice = 400};

  // The settings record a gun kind uses: its weapon's, whatever the family.
  const GunConfig& SettingsFor(ProjectileType kind) const;
  // The prices of a kind's button; zero prices for the normal ball,
  // temporary guns and kinds without a button.
  GunButtonConfig PricesFor(ProjectileType kind) const;

  friend bool operator==(const GunsConfig&, const GunsConfig&) = default;
};

}  // namespace kestrabo
