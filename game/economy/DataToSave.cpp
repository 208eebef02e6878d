/*
 * Builds the starting record with four separate counters, so no two guns share one; Laser and
 * GoTru stay null.
 */
#include "game/economy/DataToSave.h"

namespace kestrabo {

DataToSave DataToSave::SceneDefault() {
  DataToSave d;
  d.ExploGun = std::make_shared<ProjCounter>();
  d.ShotGun = std::make_shared<ProjCounter>();
  d.MachGun = std::make_shared<ProjCounter>();
  d.Granade = std::make_shared<ProjCounter>();
  return d;
}

}  // namespace kestrabo
