// The gun-button lookups of SaveLoadManager.
#include "game/economy/SaveLoadManager.h"
#include "game/hud/UIPowerUpShower.h"

namespace kestrabo {

UIPowerUpShower* SaveLoadManager::GetGunFromEnum(ProjectileType type) const {
  for (UIPowerUpShower* gun : AllGunsTypes)
    if (gun && gun->ProjType == type) return gun;
  return nullptr;
}

}  // namespace kestrabo
