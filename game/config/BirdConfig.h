#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/common/BonusType.h"

namespace kestrabo {

// The bonus birds: what a hit gives in each kind of level, the coin
// rewards, where they appear and how they look.
struct BirdConfig {
  // A reward listed several times is drawn more often; each list needs an entry.
  std::vector<BonusType> NormalLevelBonusTypes{BonusType::Money,        BonusType::Money, BonusType::Money,
                                               BonusType::Ammo,         BonusType::Ammo,  BonusType::TemporatyGun,
                                               BonusType::TemporatyGun, BonusType::Gun,   BonusType::UnlockAnimal};
  std::vector<BonusType> TimeTrialLevelBonusTypes{BonusType::Money, BonusType::Money, BonusType::Money,
                                                  BonusType::UnlockAnimal};
  std::vector<BonusType> OneGunLevelBonusTypes{BonusType::Money, BonusType::Money, BonusType::Money,
                                               BonusType::UnlockAnimal};
  std::vector<BonusType> BirdSeasonLevelBonusTypes{BonusType::Money, BonusType::Money,       BonusType::Money,
                                                   BonusType::Money, BonusType::Ammo,        BonusType::TemporatyGun,
                                                   BonusType::Gun,   BonusType::UnlockAnimal};
  std::vector<int32_t> MoneyPrices{50, 100, 150, 200, 250, 300, 500};  // coins, each >= 0, at least 1
  float distance = 1.0f;  // depth of the view rectangle in front of the camera, world units, > 0
  // Where birds appear, relative to the camera (x right, y up, z ahead),
  // world units; each is moved onto the nearer side of the view. At least 1.
  std::vector<engine::Vector3> SpawnPoints{
      {-3.0f, 0.0f, 4.5f}, {3.0f, 0.0f, 4.5f}, {-3.0f, 0.0f, 5.5f}, {3.0f, 0.0f, 5.5f}};
  float ScaleUpDownInTime = 1.0f;  // growing and shrinking at the view's edges, seconds, > 0
  float size = 0.6f;               // longest side of a bird, world units, > 0

  friend bool operator==(const BirdConfig&, const BirdConfig&) = default;
};

}  // namespace kestrabo
