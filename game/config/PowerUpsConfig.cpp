/*
 * Selects a power-up's record by type, returning a reference that is valid only while this object
 * lives.
 */
#include "game/config/PowerUpsConfig.h"

namespace kestrabo {

const PowerUpConfig& PowerUpsConfig::For(PowerUpType type) const {
  switch (type) {
    case PowerUpType::Size:
      return Size;
    case PowerUpType::IdleMoney:
      return IdleMoney;
    case PowerUpType::CustomSkin:
      return CustomSkin;
    case PowerUpType::FreeMoneyAd:
      return FreeMoneyAd;
    case PowerUpType::NextGun:
      return NextGun;
    case PowerUpType::Power:
      break;
  }
  // Values outside the enumeration also get Power.
  return Power;
}

}  // namespace kestrabo
