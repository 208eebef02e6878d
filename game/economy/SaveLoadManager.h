#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/PrefsBatch.h"
#include "engine/routine/Routine.h"
#include "engine/time/Clock.h"
#include "game/common/CoinSource.h"
#include "game/common/Event.h"
#include "game/common/PowerUpType.h"
#include "game/common/ProjectileType.h"
#include "game/economy/DataToSave.h"

namespace engine {
class PlayerPrefs;
}

namespace kestrabo {

class LevelState;
class GunHand;
class SkinShop;
class GameDifficultyManager;
class HitWallManager;
class ObjectConstructor;
class PowerUp;
class PowerupCurrentValues;
class Gun;

// Owns the progress record and is the one way coins and progress change:
// every change saves the whole record to the preference store at once.
//
// The store keeps two copies: the newest record under SaveableDataKey and,
// written in the same transaction, the one before it under
// SaveableDataKey + ".previous", so a record that no longer reads falls back
// to the last one that did. Text that does not read is never overwritten:
// it is first kept under SaveableDataKey + ".corrupt." + the UTC time.
class SaveLoadManager : public engine::Component {
 public:
  LevelState* myLvlMgr = nullptr;
  GunHand* ShotMgr = nullptr;
  SkinShop* myShopManager = nullptr;
  GameDifficultyManager* gameDifManager = nullptr;
  HitWallManager* hitWallManager = nullptr;
  ObjectConstructor* objectCreator = nullptr;
  std::vector<PowerUp*> AllPowerups;  // by PowerUpType value
  std::vector<Gun*> AllGunsTypes;
  // The progress record; null after the saved data has been cleared.
  std::shared_ptr<DataToSave> LastSavedData = std::make_shared<DataToSave>(DataToSave::SceneDefault());
  std::string SaveableDataKey = "SaveableData";
  // When the player left: the stored record's time as loaded, then the
  // moment of each pause. Every save restamps the record, so a save made
  // while the game starts must not cut short the absence the idle money pays.
  int64_t AwaySince = DataToSave::kNeverSaved;
  // The idle-money rate's table for a scene without the shop's IdleMoney
  // button: levelled by IdleCashLevel as the button's own would be.
  std::shared_ptr<PowerupCurrentValues> IdleMoneyValues;

  // What the displays follow, raised where each change happens; the scene
  // connects the coin displays, the shop and gun buttons, the star row and
  // the settings to them.
  Event<int, int> onUpdateMoneyUI;              // the coins before and after a change
  Event<PowerUp*, int> onUpdatePowerUpUI;       // a shop button, and the coins to price it against
  Event<int, int> onCanAffordAmmoUpdateButton;  // the gun in hand's shot price, and the coins
  Event<Gun*> onUpdateProjPowerUp;              // a gun's shots or ownership changed
  Event<SaveLoadManager&> onInitializeStars;    // start-up restoration reached the star row
  Event<> onClearSettingsPlayerPreffs;          // the saved progress was erased
  // The idle-money panel, when the scene has one: shows the coins earned
  // away (awaited by UpdateIdleMoney), and is told when that offer is over.
  std::function<engine::Routine(int coins)> ShowIdleMoneyPanel;
  Event<> onIdleMoneyPanelFinished;

  // --- the record and its stored form ---

  // Stamps the record with the current UTC time and stores it. A write that
  // fails leaves the game running with the stored copy intact; it is said
  // once, and every later save tries again.
  void Save();
  // Replaces the record by the stored one when there is one. Bad stored text
  // is kept aside and the previous good record, or else the scene's, is
  // used; a record of a newer game version is left untouched and this run
  // stores nothing (see storageLocked()).
  void Load();
  // Erases the saved progress; there is no record afterwards.
  void ClearDataAndPlayerPreffs();

  // The stored form: the record's bytes as standard Base64 text.
  static std::string SaveToStringBinary(const DataToSave& o);
  // Nothing when the text is not a stored record.
  static std::optional<DataToSave> LoadBinaryFromString(const std::string& str);

  // UTC date-times as the record keeps them: 100-nanosecond ticks since
  // 0001-01-01. FromTicks clamps to the range of the clock's time points.
  static int64_t ToTicks(engine::Clock::TimePoint t);
  static engine::Clock::TimePoint FromTicks(int64_t ticks);

  std::string PreviousDataKey() const { return SaveableDataKey + ".previous"; }
  // The last save did not reach the store.
  bool saveFailing() const { return saveFailing_; }
  // The stored record belongs to a newer game version: nothing is written.
  bool storageLocked() const { return storageLocked_; }
  // The latest word for the player about saving ("Progress can't be saved:
  // the disk is full"), and a number that changes with each new one.
  const std::string& notice() const { return notice_; }
  int noticeSerial() const { return noticeSerial_; }

  // --- levels and coins ---

  // After a level, finished or failed: the next level number, and a save.
  // A bird-season level uses up no number and saves nothing.
  void IncreaseLevelAndSave();
  // Jumps to a level number and saves (development aid).
  void IncreaseLevelAndSave(int LevelNumber);
  // Adds a signed amount of coins and saves; purchases pass a negative
  // amount, earnings say where the coins come from.
  void IncreaseMoneyAndSave(int ChangeMoneyAmount, bool PlaySound, CoinSource source = CoinSource::Purchase);
  // Told of every change of the coins as applied, with its source.
  std::function<void(int change, CoinSource source)> onMoneyChanged;
  // The coins earned while the game was closed, offered on the idle-money
  // panel; the panel's flag is set when it is done or had nothing to offer.
  engine::Routine UpdateIdleMoney();
  // A coin gift; with a button, its particle burst flies to the coin display.
  void AddMoney(PowerUp* myPowerUp, int Amouth);
  // Hands the level number and shot power to the hit wall with the model's box.
  void UpdateHitWallValues();
  // Start-up restoration: pushes the record into the buttons and displays.
  void UpdateLevelValues();

  // --- guns and ammunition ---

  // The first gun button of the kind in AllGunsTypes; none if there is none.
  Gun* GetGunFromEnum(ProjectileType type) const;
  // The owned-gun buttons, in the order Explosive, ShotGun, Granade, MachineGun.
  std::vector<Gun*> GetActivatedGuns() const;
  std::vector<Gun*> GetNotActivatedGuns() const;
  // Unlocks the next gun in the buying order Granade, Explosive, ShotGun,
  // MachineGun; nothing when all four are owned.
  void EnableNextGun();
  void EnableConcreteGun(Gun* UiGunShower, Gun* UiGunShowerTMP);
  // Buys the gun with its first shot and takes it in hand.
  void ProjectilePowerupActivate(ProjectileType type);
  // Adds shots for free (bonus birds); the gun in hand stays.
  void ProjectilePowerupActivate(ProjectileType type, int SpecifyCount);
  // Buys one more shot of the gun in hand.
  void ProjectilePowerupBuyNew();
  void ResetMainMachineGun();
  void ResetBonusMachineGun();
  void ResetTemporaryGuns();

  // --- the shop ---

  // Hears of every purchase: its kind (a PowerUpType name, "ammo" or
  // "skin_select") and the coins it cost (0 for a free choice).
  std::function<void(std::string_view kind, int coins)> onPurchase;
  // The buy button of a levelled power-up: the purchase sound, then the purchase.
  void PowerupBuyNew(int index);
  // Pays the shown price of the next level, raises the level and saves; the
  // shop actions only burst and save.
  void IncreasePowerUPAndSave(PowerUp* myPowerUp);
  // Pays for a random new skin and records it in the same save; the
  // shuffle that follows only shows which one it was.
  void EnableRandomSkinAndPay(PowerUp* myPowerUp);
  // Pays for the next gun and unlocks it.
  void EnableRandomGun(PowerUp* myPowerUp);
  // A rewarded advertisement watched to its end: its coins, and the next reward.
  void FreeMoneyAd(PowerUp* myPowerUp);
  // The player takes an owned skin.
  void SelectNewSkin(int ShinNumber);
  // The button dims, the shop shuffles to the skin already won, and the
  // button is lit again by its availability.
  engine::Routine EnableRandomSkinRoutine(PowerUp* myPowerup);
  // Records the skin the shop's last shuffle ended on; nothing when owned.
  void SaveNewAnimalSkin();
  // The value bought for a power-up (its CurrentValue); `fallback` without
  // its button.
  float PowerUpValue(PowerUpType type, float fallback) const;

 private:
  // The purchase's coins fly from the button to its target (the coin display).
  void CoinFlight(PowerUp& myPowerUp);
  void Burst(PowerUp& myPowerUp);
  void Spent(std::string_view kind, int coins);
  // A gun was given shots: it is available, and its display is told.
  void GotShots(Gun* gun);
  // Purchases never take the coins below zero, whatever a button showed.
  bool Affords(int price) const;
  // The shop button of a power-up type shows its price and availability again.
  void RefreshShopButton(PowerUpType type);
  // Adds a skin to the owned ones, selects it and prices the next; no save.
  bool RecordSkin(int idx);
  std::string BackupKey(const std::string& of) const;
  void LoadRecord(engine::PlayerPrefs& prefs);
  void SetNotice(std::string text);

  // The text under SaveableDataKey known to read; it becomes the previous
  // record at the next save.
  std::string lastGoodText_;
  // Unreadable text still to be set aside, when doing so failed at load.
  engine::PrefsBatch pendingAside_;
  engine::RoutineHandle skinShuffle_;  // the skin purchase's shuffle, while it runs
  bool saveFailing_ = false;
  // The level of the record the store's file holds; -1 before one is known.
  int storedLevel_ = -1;
  bool storageLocked_ = false;
  std::string notice_;
  int noticeSerial_ = 0;
};

}  // namespace kestrabo
