#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "game/economy/ProjSets.h"

namespace kestrabo {

class Gun;

// The gun in hand and the settings of each gun kind, as the rules use
// them: a purchase hands its gun over, start-up gives every gun its
// settings. The shooting manager is one and fires with them.
class GunHand : public engine::Component {
 public:
  std::shared_ptr<ProjSets> NormalSet = std::make_shared<ProjSets>();
  std::shared_ptr<ProjSets> ExploSet = std::make_shared<ProjSets>();
  std::shared_ptr<ProjSets> ShotGunSet = std::make_shared<ProjSets>();
  std::shared_ptr<ProjSets> MachGunSet = std::make_shared<ProjSets>();
  std::shared_ptr<ProjSets> GranadeSet = std::make_shared<ProjSets>();
  std::shared_ptr<ProjSets> GoTrouhtSet = std::make_shared<ProjSets>();
  std::shared_ptr<ProjSets> LaserBeamSet = std::make_shared<ProjSets>();
  Gun* CurProjectileType = nullptr;  // the gun in hand

  // Takes the gun in hand.
  virtual void SwitchGun(Gun* myGunPowerUp) = 0;
};

}  // namespace kestrabo
