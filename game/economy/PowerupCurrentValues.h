#pragma once
#include <cstdint>
#include <string>

#include "game/common/PowerUpType.h"

namespace kestrabo {

// One power-up's state: its tuning values from the scene and the level,
// value and price reached. Owned by its button and shared by reference
// with whoever inspects or prices it.
class PowerupCurrentValues {
 public:
  std::string name;  // the label shown on the button
  PowerUpType powerUpType = PowerUpType::Power;
  int32_t MaxLevel = 0;
  float MaxValue = 0.0f;
  int32_t InitialCost = 0;  // price step of a levelled power-up
  float InitialValue = 0.0f;
  int32_t CurrentLevel = 0;
  float CurrentValue = 0.0f;
  int32_t NextPrice = 0;          // for FreeMoneyAd: the coins the next advertisement pays
  bool IgnoreConditions = false;  // always clickable
};

}  // namespace kestrabo
