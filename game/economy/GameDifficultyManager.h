#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace kestrabo {

class DataToSave;
class PowerUp;
class PowerupCurrentValues;
class SaveLoadManager;

// The game's table of numbers: power-up values and prices, the prices of
// the next skin, gun and free-money advertisement, the hit-wall values that
// compare shot power with the level number, the coins earned while away and
// the multiplier offered for watching an advertisement.
class GameDifficultyManager : public engine::Component {
 public:
  SaveLoadManager* mySAveLoadMgr = nullptr;  // counts the owned guns
  std::vector<int32_t> SkinPrices;           // by the number of skins owned
  std::vector<int32_t> GunPrices;            // by the number of guns owned
  std::vector<int32_t> AdPrices;             // coins of successive free-money advertisements
  int32_t CurrentAdCounter = 0;              // position in AdPrices; not saved
  int32_t MinBallsPerLevel = 2;
  int32_t MaxBallsPerLevel = 5;
  int32_t CurrentBallsPerLevel = 0;
  float MinAimSpeed = 1.0f;
  float MaxAimSpeed = 3.0f;
  std::vector<int32_t> AdMultiplyers;                              // one of them is offered for an advertisement
  std::vector<std::shared_ptr<PowerupCurrentValues>> AllPowerUps;  // for inspection
  float CurrentAimSpeed = 0.0f;
  float CurrentGlobalHitWallValue = 0.0f;  // power relative to the level number
  float CurrentLocalHitWallValue = 0.0f;   // power relative to twice the level number
  bool WinLevelByOneHit = false;
  int32_t IdleTime = 0;   // whole minutes since the last save, last computed
  int32_t IdleMoney = 0;  // coins earned while away

  // The value rises linearly from InitialValue at level 0 to MaxValue at
  // MaxLevel and stays there; the price rises without limit.
  void UpdatePowerUpValues(PowerupCurrentValues& myPowerUp, int CurrentPowerUPLevel);
  // The price of the skin, gun and free-money buttons from their lists. The
  // free-money list is walked one step per call and then repeats its last entry.
  void UpdateShopButtonValues(PowerupCurrentValues& myPowerUp, const DataToSave& LastSavedData);
  // (local expected power, global expected power, local value, global value).
  engine::Vector4 UpdateHitWallValues(int LevelNumber, int currentPowerLevel);
  // Coins for the time away: nothing under an hour, then the rate per
  // minute for at most 200 minutes; also kept in IdleMoney. Times are the
  // record's UTC ticks; a record never saved (tick 0) earns nothing.
  int UpdateTimeDifference(int64_t LastSaveTimestamp, int64_t CurrentDateTime, int IdleMoneyPowerUpCurrentValue);
  // (initialValue, a multiplier drawn uniformly from AdMultiplyers).
  engine::Vector2Int RandomMultiplyerValue(int initialValue);
  void FillPowerupsDebugValues(const std::vector<PowerUp*>& powerupList);

 private:
  float GlobalExpectedPower = 0.0f;
  float LocalExpectedPower = 0.0f;
};

}  // namespace kestrabo
