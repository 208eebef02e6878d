#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/economy/ProjCounter.h"

namespace kestrabo {

// The player's whole progress, stored as one record. The field set, names,
// order and types are the stored format.
class DataToSave {
 public:
  // The smallest date-time: a record that was never saved.
  static constexpr int64_t kNeverSaved = 0;

  int32_t Money = 0;
  int32_t GameLevel = 0;  // 0 for a new player: the tutorial runs
  int32_t PowerLevel = 0;
  int32_t SizeLevel = 0;
  int32_t IdleCashLevel = 0;
  int64_t LastTimestamp = kNeverSaved;  // UTC, 100-nanosecond ticks since 0001-01-01
  int32_t CurrentSkin = 0;
  std::vector<int32_t> CollectedSkins;  // in the order they were won
  bool BonusFinished = false;
  // Absent counters are null; restoration puts fresh ones in their place.
  std::shared_ptr<ProjCounter> ExploGun;
  std::shared_ptr<ProjCounter> ShotGun;
  std::shared_ptr<ProjCounter> MachGun;
  std::shared_ptr<ProjCounter> Granade;
  std::shared_ptr<ProjCounter> Laser;  // carried, never used
  std::shared_ptr<ProjCounter> GoTru;  // carried, never used

  // The record the scene starts with: the list and the four gun counters present.
  static DataToSave SceneDefault();
};

}  // namespace kestrabo
