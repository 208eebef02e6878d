#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Clock.h"
#include "game/common/ProjectileType.h"
#include "game/economy/DataToSave.h"

namespace kestrabo {

class UIBonusLevel;
class LevelManager;
class ShootingManager;
class ShopManager;
class UIManager;
class GameDifficultyManager;
class HitWallManager;
class ObjectConstructor;
class SettingsManager;
class PowerUp;
class UIPowerUpShower;

// Owns the progress record and is the one way coins and progress change:
// every change saves the whole record to the preference store at once.
class SaveLoadManager : public engine::Component {
 public:
  UIBonusLevel* myBonusStarCouterUI = nullptr;
  LevelManager* myLvlMgr = nullptr;
  ShootingManager* ShotMgr = nullptr;
  ShopManager* myShopManager = nullptr;
  UIManager* myUIManager = nullptr;
  GameDifficultyManager* gameDifManager = nullptr;
  HitWallManager* hitWallManager = nullptr;
  ObjectConstructor* objectCreator = nullptr;
  SettingsManager* mySettingsManager = nullptr;
  std::vector<PowerUp*> AllPowerups;            // by PowerUpType value
  std::vector<UIPowerUpShower*> AllGunsTypes;
  // The progress record; null after the saved data has been cleared.
  std::shared_ptr<DataToSave> LastSavedData = std::make_shared<DataToSave>(DataToSave::SceneDefault());
  std::string SaveableDataKey = "SaveableData";

  // Stamps the record with the current UTC time and stores it.
  void Save();
  // Adds a signed amount of coins and saves; purchases pass a negative amount.
  void IncreaseMoneyAndSave(int ChangeMoneyAmount, bool PlaySound);

  // The stored form: the record's bytes as standard Base64 text.
  static std::string SaveToStringBinary(const DataToSave& o);
  // Nothing when the text is not a stored record.
  static std::optional<DataToSave> LoadBinaryFromString(const std::string& str);

  // UTC date-times as the record keeps them.
  static int64_t ToTicks(engine::Clock::TimePoint t);
  static engine::Clock::TimePoint FromTicks(int64_t ticks);

  // The first gun button of the kind in AllGunsTypes; none if there is none.
  UIPowerUpShower* GetGunFromEnum(ProjectileType type) const;
};

}  // namespace kestrabo
