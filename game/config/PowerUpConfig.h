#pragma once
#include <cstdint>
#include <string>

namespace kestrabo {

// One power-up's tuning values. Power, Size and IdleMoney are bought level
// by level: their value runs from InitialValue at level 0 to MaxValue at
// MaxLevel and each level costs InitialCost times the level bought.
// CustomSkin, FreeMoneyAd and NextGun take their prices from the
// difficulty lists; their levels only keep them buyable.
struct PowerUpConfig {
  std::string name;               // the button's label (the levelled ones are labelled by the game)
  int32_t MaxLevel = 1;           // the last level that can be bought, >= 1
  float MaxValue = 1.0f;          // value at MaxLevel, >= 0
  int32_t InitialCost = 0;        // coins, >= 0; InitialCost * (MaxLevel + 1) must fit 32 bits
  float InitialValue = 0.0f;      // value at level 0, >= 0
  bool IgnoreConditions = false;  // the button is always clickable
  int32_t CurrentLevel = 0;       // the starting level of a non-levelled power-up; < MaxLevel

  friend bool operator==(const PowerUpConfig&, const PowerUpConfig&) = default;
};

}  // namespace kestrabo
