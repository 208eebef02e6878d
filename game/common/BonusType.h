#pragma once

namespace kestrabo {

// What a bonus bird gives when it is hit.
enum class BonusType : int {
  Money = 0,
  TemporatyGun = 1,
  Gun = 2,
  Ammo = 3,
  UnlockAnimal = 4,
};

}  // namespace kestrabo
