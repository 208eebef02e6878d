// The level and coin operations of SaveLoadManager and the start-up
// restoration that pushes the record into the interface.
#include <algorithm>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/audio/SoundManager.h"
#include "game/common/SoundFXTypes.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/Gun.h"
#include "game/economy/GunHand.h"
#include "game/economy/HitWallManager.h"
#include "game/economy/LevelState.h"
#include "game/economy/PowerUp.h"
#include "game/economy/SaveLoadManager.h"
#include "game/economy/SkinShop.h"
#include "game/voxels/ObjectConstructor.h"

namespace kestrabo {

void SaveLoadManager::IncreaseLevelAndSave() {
  if (!LastSavedData) return;
  const LevelSettins* level = myLvlMgr ? myLvlMgr->ThisLevelSettings.get() : nullptr;
  // A bird-season level is played between two numbered levels.
  if (level && level->levelType == LevelType::BirdSeason) return;
  if (LastSavedData->GameLevel < std::numeric_limits<int32_t>::max()) LastSavedData->GameLevel += 1;
  Save();
}

void SaveLoadManager::IncreaseLevelAndSave(int LevelNumber) {
  if (!LastSavedData) return;
  LastSavedData->GameLevel = LevelNumber;
  Save();
}

void SaveLoadManager::IncreaseMoneyAndSave(int ChangeMoneyAmount, bool PlaySound, CoinSource source) {
  if (!LastSavedData) return;
  SoundManager* sound = SoundManager::instance(runtime()).get();
  if (PlaySound && sound) sound->PlayAudio(SoundFXTypes::ItemBuying);
  // No floor and no ceiling by design, but a sum past the 32-bit range would
  // wrap a rich player's coins negative: it stops at the range's ends.
  const int old = LastSavedData->Money;
  const int64_t sum = int64_t{old} + ChangeMoneyAmount;
  LastSavedData->Money = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  Save();
  if (onMoneyChanged) onMoneyChanged(LastSavedData->Money - old, source);
  onUpdateMoneyUI.Raise(old, LastSavedData->Money);
  // The shop's buttons follow the coins: what became affordable lights up.
  for (PowerUp* p : AllPowerups)
    if (p) onUpdatePowerUpUI.Raise(p, LastSavedData->Money);
  if (ShotMgr && ShotMgr->CurProjectileType)
    onCanAffordAmmoUpdateButton.Raise(ShotMgr->CurProjectileType->AmmoPrice, LastSavedData->Money);
}

void SaveLoadManager::AddMoney(PowerUp* myPowerUp, int Amouth) {
  if (myPowerUp) CoinFlight(*myPowerUp);
  IncreaseMoneyAndSave(Amouth, false);
}

void SaveLoadManager::UpdateHitWallValues() {
  if (!LastSavedData || !gameDifManager || !hitWallManager) return;
  const engine::Vector4 v = gameDifManager->UpdateHitWallValues(LastSavedData->GameLevel, LastSavedData->PowerLevel);
  hitWallManager->UpdateHitWallValues(v, objectCreator ? objectCreator->CurrentModelBoundingBox : engine::Bounds());
}

void SaveLoadManager::UpdateLevelValues() {
  if (!LastSavedData) return;
  DataToSave& d = *LastSavedData;
  onInitializeStars.Raise(*this);
  // Skin 0 is always owned, also by records that lost it.
  if (std::find(d.CollectedSkins.begin(), d.CollectedSkins.end(), 0) == d.CollectedSkins.end())
    d.CollectedSkins.push_back(0);

  onUpdateMoneyUI.Raise(d.Money, d.Money);

  for (std::shared_ptr<ProjCounter>* counter : {&d.ExploGun, &d.ShotGun, &d.MachGun, &d.Granade})
    if (!*counter) *counter = std::make_shared<ProjCounter>();

  // Only the owned guns' counters persist; the lent and level guns keep
  // their buttons' own counters for as long as the scene lives. The buttons
  // get the record's counters before anything is priced: the next gun's
  // price counts the owned guns on the buttons.
  for (Gun* gun : AllGunsTypes) {
    if (!gun || !ShotMgr) continue;
    std::shared_ptr<ProjCounter> counter = gun->projCounter;
    std::shared_ptr<ProjSets> settings;
    switch (gun->ProjType) {
      case ProjectileType::Normal:
        settings = ShotMgr->NormalSet;
        break;
      case ProjectileType::Explosive:
        counter = d.ExploGun;
        settings = ShotMgr->ExploSet;
        break;
      case ProjectileType::ShotGun:
        counter = d.ShotGun;
        settings = ShotMgr->ShotGunSet;
        break;
      case ProjectileType::MachineGun:
        counter = d.MachGun;
        settings = ShotMgr->MachGunSet;
        break;
      case ProjectileType::Granade:
        counter = d.Granade;
        settings = ShotMgr->GranadeSet;
        break;
      case ProjectileType::ExplosiveTMP:
      case ProjectileType::ExplosiveMain:
        settings = ShotMgr->ExploSet;
        break;
      case ProjectileType::ShotGunTMP:
      case ProjectileType::ShotGunMain:
        settings = ShotMgr->ShotGunSet;
        break;
      case ProjectileType::MachineGunTMP:
      case ProjectileType::MachineGunMain:
        settings = ShotMgr->MachGunSet;
        break;
      case ProjectileType::GranadeTMP:
      case ProjectileType::GranadeMain:
        settings = ShotMgr->GranadeSet;
        break;
      case ProjectileType::LaserBeam:
      case ProjectileType::GoTrouht:
        continue;
    }
    gun->Initialize(std::move(counter), std::move(settings));
  }

  if (gameDifManager) {
    for (PowerUp* p : AllPowerups) {
      if (!p) continue;
      PowerupCurrentValues& values = *p->powerUpValues;
      switch (values.powerUpType) {
        case PowerUpType::IdleMoney:
          gameDifManager->UpdatePowerUpValues(values, d.IdleCashLevel);
          break;
        case PowerUpType::Power:
          gameDifManager->UpdatePowerUpValues(values, d.PowerLevel);
          break;
        case PowerUpType::Size:
          gameDifManager->UpdatePowerUpValues(values, d.SizeLevel);
          break;
        case PowerUpType::CustomSkin:
        case PowerUpType::FreeMoneyAd:
        case PowerUpType::NextGun:
          gameDifManager->UpdateShopButtonValues(values, d);
          break;
      }
    }
  }
  // Every shop button shows its price, level and availability from the start.
  for (PowerUp* p : AllPowerups)
    if (p) onUpdatePowerUpUI.Raise(p, d.Money);

  if (myShopManager) {
    myShopManager->ShowEnabledSkins(d.CollectedSkins);
    myShopManager->SelectSkinByIndex(d.CurrentSkin);
    myShopManager->ActivateSelectedSkin(d.CurrentSkin, false);
  }
}

}  // namespace kestrabo
