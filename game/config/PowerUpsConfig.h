#pragma once
#include "game/common/PowerUpType.h"
#include "game/config/PowerUpConfig.h"

namespace kestrabo {

// The six power-ups of the shop, by PowerUpType.
struct PowerUpsConfig {
  // Shot power: compared with the level number by the hit wall.
  PowerUpConfig Power{"Power", 30, 10.0f, 300, 1.0f};
  PowerUpConfig Size{"Size", 30, 2.0f, 250, 1.0f};
  // Coins per minute while away, paid for up to 200 minutes.
  PowerUpConfig IdleMoney{"Idle Money", 25, 26.0f, 400, 1.0f};
  PowerUpConfig CustomSkin{"New Skin"};
  PowerUpConfig FreeMoneyAd{"Free Coins"};
  PowerUpConfig NextGun{"New Gun"};

  const PowerUpConfig& For(PowerUpType type) const;

  friend bool operator==(const PowerUpsConfig&, const PowerUpsConfig&) = default;
};

}  // namespace kestrabo
