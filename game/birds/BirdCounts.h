#pragma once
#include <map>
#include <string_view>
#include <vector>

#include "game/common/BonusType.h"

namespace kestrabo {

// What became of the birds of a run. Every bird spawned ends exactly one
// way, or is still in the air: spawned = hit + escaped + popped + flying.
struct BirdCounts {
  int spawned = 0;
  int hit = 0;                       // brought down by a projectile, with a reward
  int escaped = 0;                   // flew out of the view, or went with its scene
  int popped = 0;                    // burst without reward at the end of a won level
  int flying = 0;                    // in the air now
  std::map<BonusType, int> rewards;  // by the reward actually paid
  int hitsThisLevel = 0;             // hits since the level on screen began
};

// The reward's name as the code writes it, for reports.
constexpr std::string_view BonusTypeName(BonusType kind) {
  switch (kind) {
    case BonusType::Money:
      return "Money";
    case BonusType::TemporatyGun:
      return "TemporatyGun";
    case BonusType::Gun:
      return "Gun";
    case BonusType::Ammo:
      return "Ammo";
    case BonusType::UnlockAnimal:
      return "UnlockAnimal";
  }
  return "";
}

}  // namespace kestrabo
