#pragma once
#include <vector>

#include "game/common/AnimalType.h"
#include "game/config/CurveConfig.h"

namespace kestrabo {

// The skins shop.
struct SkinsConfig {
  // The skin buttons in order; a skin's number is its place here. Each
  // animal exactly once.
  std::vector<AnimalType> BulletSkins{AnimalType::Cow,      AnimalType::Cat,  AnimalType::Donkey,
                                      AnimalType::Elephant, AnimalType::Hog,  AnimalType::Ostrich,
                                      AnimalType::Rabbit,   AnimalType::Seal, AnimalType::Sheep};
  // Shapes the pauses of the shuffle before a won skin: rising toward 1,
  // the steps slow down to their longest at the end.
  CurveConfig RandomSkinShufflingAnim{{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}}};

  friend bool operator==(const SkinsConfig&, const SkinsConfig&) = default;
};

}  // namespace kestrabo
