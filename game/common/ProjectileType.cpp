/*
 * Looks up a gun kind's name by using its number as an index.
 */
#include "game/common/ProjectileType.h"

#include <array>

namespace kestrabo {

std::string_view ToString(ProjectileType type) {
  // Must stay in the order of the enumeration's numbers: 7 has to find "ExplosiveTMP".
  static constexpr std::array<std::string_view, 15> kNames = {
      "Normal",     "Explosive",     "ShotGun",      "MachineGun",     "Granade",
      "LaserBeam",  "GoTrouht",      "ExplosiveTMP", "ShotGunTMP",     "MachineGunTMP",
      "GranadeTMP", "ExplosiveMain", "ShotGunMain",  "MachineGunMain", "GranadeMain",
  };
  const int i = static_cast<int>(type);
  return i >= 0 && i < static_cast<int>(kNames.size()) ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

}  // namespace kestrabo
