#pragma once
#include <cstdint>
#include <vector>

#include "game/config/GunCounterConfig.h"

namespace kestrabo {

// The progress record the scene starts with: what a new player has before
// anything is saved. The level number always starts at 0 and the record
// counts as never saved.
struct ProgressConfig {
  int32_t Money = 0;                       // coins, >= 0
  int32_t PowerLevel = 0;                  // >= 0
  int32_t SizeLevel = 0;                   // >= 0
  int32_t IdleCashLevel = 0;               // >= 0
  int32_t CurrentSkin = 0;                 // index into the skin list, one of CollectedSkins
  std::vector<int32_t> CollectedSkins{0};  // owned skins, each 0..8 once; skin 0 is always owned
  GunCounterConfig ExploGun;
  GunCounterConfig ShotGun;
  GunCounterConfig MachGun;
  GunCounterConfig Granade;

  friend bool operator==(const ProgressConfig&, const ProgressConfig&) = default;
};

}  // namespace kestrabo
