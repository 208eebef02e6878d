/*
 * Compares chosen enumerators of the shared enums with fixed integers, and checks the names that
 * ToString gives for projectile types. The first test casts each enumerator to int in a table and
 * walks it, so a new check is a new row. The second calls ToString directly, with values inside
 * and outside the range. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "game/common/AnimalType.h"
#include "game/common/AsingPhysics.h"
#include "game/common/BirdType.h"
#include "game/common/BonusType.h"
#include "game/common/Ease.h"
#include "game/common/GunsLevelType.h"
#include "game/common/LevelType.h"
#include "game/common/ListPlaybackType.h"
#include "game/common/LoopType.h"
#include "game/common/PowerUpType.h"
#include "game/common/ProjectileType.h"
#include "game/common/RectAnimType.h"
#include "game/common/SoundFXTypes.h"
#include "game/common/WhatToAnimate.h"
#include "game/common/With.h"

namespace kestrabo {
namespace {

// These numbers are stored in save records and compared by value; a
// reordered enumerator would silently corrupt old saves.
TEST(SharedEnums, KeepTheirStoredNumbers) {
  struct Case {
    const char* name;
    int actual;
    int expected;
  };
  // Only the listed enumerators are pinned. With numbers given by position, an enumerator put
  // ahead of a listed one shifts it and fails its row, while one added after the last listed one
  // goes unseen.
  const Case cases[] = {
      {"LevelType::Normal", static_cast<int>(LevelType::Normal), 0},
      {"LevelType::LimitedShots", static_cast<int>(LevelType::LimitedShots), 3},
      {"LevelType::NONE", static_cast<int>(LevelType::NONE), 4},
      {"GunsLevelType::OnlyOneActivsatedGun", static_cast<int>(GunsLevelType::OnlyOneActivsatedGun), 1},
      {"ProjectileType::Granade", static_cast<int>(ProjectileType::Granade), 4},
      {"ProjectileType::GoTrouht", static_cast<int>(ProjectileType::GoTrouht), 6},
      {"ProjectileType::ExplosiveTMP", static_cast<int>(ProjectileType::ExplosiveTMP), 7},
      {"ProjectileType::GranadeTMP", static_cast<int>(ProjectileType::GranadeTMP), 10},
      {"ProjectileType::ExplosiveMain", static_cast<int>(ProjectileType::ExplosiveMain), 11},
      {"ProjectileType::GranadeMain", static_cast<int>(ProjectileType::GranadeMain), 14},
      {"AsingPhysics::OnlyFake", static_cast<int>(AsingPhysics::OnlyFake), 2},
      {"PowerUpType::NextGun", static_cast<int>(PowerUpType::NextGun), 5},
      {"BonusType::UnlockAnimal", static_cast<int>(BonusType::UnlockAnimal), 4},
      {"AnimalType::Sheep", static_cast<int>(AnimalType::Sheep), 8},
      {"BirdType::Parrot", static_cast<int>(BirdType::Parrot), 4},
      {"SoundFXTypes::ItemBuying", static_cast<int>(SoundFXTypes::ItemBuying), 5},
      {"SoundFXTypes::RumblingSound", static_cast<int>(SoundFXTypes::RumblingSound), 11},
      {"SoundFXTypes::BuyIngAmmo", static_cast<int>(SoundFXTypes::BuyIngAmmo), 12},
      {"SoundFXTypes::GetStar", static_cast<int>(SoundFXTypes::GetStar), 15},
      {"LoopType::Repeat", static_cast<int>(LoopType::Repeat), 2},
      {"Ease::InOut", static_cast<int>(Ease::InOut), 2},
      {"With::Bounce", static_cast<int>(With::Bounce), 3},
      {"ListPlaybackType::RunOneAfterOne", static_cast<int>(ListPlaybackType::RunOneAfterOne), 1},
      {"RectAnimType::AnimateLocalScale", static_cast<int>(RectAnimType::AnimateLocalScale), 5},
      {"WhatToAnimate::Scale", static_cast<int>(WhatToAnimate::Scale), 1},
  };
  // EXPECT carries on after a mismatch, so one run shows all the shifted enumerators, and the
  // printed name tells them apart where the numbers alone would not.
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(SharedEnums, ProjectileTypeNamesForLogLines) {
  EXPECT_EQ(ToString(ProjectileType::Normal), "Normal");
  EXPECT_EQ(ToString(ProjectileType::MachineGunTMP), "MachineGunTMP");
  EXPECT_EQ(ToString(ProjectileType::GranadeMain), "GranadeMain");
  // GranadeMain is 14, so 15 is the first number past it; with -1 this covers both ends. Numbers
  // without an enumerator give an empty name.
  EXPECT_EQ(ToString(static_cast<ProjectileType>(15)), "");
  EXPECT_EQ(ToString(static_cast<ProjectileType>(-1)), "");
}

}  // namespace
}  // namespace kestrabo
