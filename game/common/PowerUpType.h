#pragma once

namespace kestrabo {

// The power-ups sold in the shop. Stored by number.
enum class PowerUpType : int {
  Power = 0,
  Size = 1,
  IdleMoney = 2,
  CustomSkin = 3,
  FreeMoneyAd = 4,
  NextGun = 5,
};

}  // namespace kestrabo
