#pragma once

namespace kestrabo {

// Whether a level lets the player use every owned gun or only its one special gun.
enum class GunsLevelType : int {
  AllGunsAllowed = 0,
  OnlyOneActivsatedGun = 1,
};

}  // namespace kestrabo
