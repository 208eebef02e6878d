// The shop's operations of SaveLoadManager: the power-up purchases, the
// free coins of an advertisement and the skins.
#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "game/audio/SoundManager.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/PowerUp.h"
#include "game/economy/SaveLoadManager.h"
#include "game/economy/SkinShop.h"
#include "game/tween/Animate.h"
#include "game/tween/AnimationShortcuts.h"

namespace kestrabo {

namespace {

// These words go to onPurchase. EnableRandomSkinAndPay, EnableRandomGun and FreeMoneyAd pass their
// kinds as literals, so a word changed here must change there too.
const char* KindName(PowerUpType type) {
  switch (type) {
    case PowerUpType::Power:
      return "Power";
    case PowerUpType::Size:
      return "Size";
    case PowerUpType::IdleMoney:
      return "IdleMoney";
    case PowerUpType::CustomSkin:
      return "CustomSkin";
    case PowerUpType::FreeMoneyAd:
      return "FreeMoneyAd";
    case PowerUpType::NextGun:
      return "NextGun";
  }
  return "";
}

// The caller picks the sound by pointer to member, so the pool is looked up only once a
// SoundManager is found; without one the call is silent.
void PlayFx(engine::Runtime& runtime, const SoundFX SoundManager::*pool) {
  if (SoundManager* sm = SoundManager::instance(runtime).get()) sm->PlayRandomSoundFX(sm->*pool, 1.0f);
}

}  // namespace

// Only reports a purchase; the coins have already moved through IncreaseMoneyAndSave.
void SaveLoadManager::Spent(std::string_view kind, int coins) {
  if (onPurchase) onPurchase(kind, coins);
}

bool SaveLoadManager::Affords(int price) const {
  // Widened to 64 bits because Money may sit at the bottom of the 32-bit range, where subtracting
  // a price would overflow. 100 coins against a price of 100 leave 0 and are enough; without a
  // record nothing is affordable.
  return LastSavedData && int64_t{LastSavedData->Money} - price >= 0;
}

void SaveLoadManager::RefreshShopButton(PowerUpType type) {
  // AllPowerups is indexed by the enum's value, so its order must follow PowerUpType.
  const size_t i = static_cast<size_t>(type);
  if (!LastSavedData || i >= AllPowerups.size() || !AllPowerups[i]) return;
  onUpdatePowerUpUI.Raise(AllPowerups[i], LastSavedData->Money);
}

void SaveLoadManager::CoinFlight(PowerUp& myPowerUp) {
  if (!myPowerUp.ParticleEffect) return;
  // The effect knows where its coins go.
  scene().Instantiate(myPowerUp.ParticleEffect, &myPowerUp.transform());
}

// An effect with a target flies from the button; one without is placed at the button's position,
// unrotated.
void SaveLoadManager::Burst(PowerUp& myPowerUp) {
  if (!myPowerUp.ParticleEffect) return;
  if (myPowerUp.ParticleEffectTarget) {
    CoinFlight(myPowerUp);
  } else {
    scene().Instantiate(myPowerUp.ParticleEffect, myPowerUp.transform().position(), engine::QuaternionIdentity());
  }
}

void SaveLoadManager::PowerupBuyNew(int index) {
  PlayFx(runtime(), &SoundManager::ItemBuying);
  if (index < 0 || static_cast<size_t>(index) >= AllPowerups.size() || !AllPowerups[index]) return;
  IncreasePowerUPAndSave(AllPowerups[index]);
}

// Buys one level of Power, Size or IdleMoney. With 500 coins, a price of 200 and level 3, the
// record ends at 300 coins and level 4.
void SaveLoadManager::IncreasePowerUPAndSave(PowerUp* myPowerUp) {
  if (!myPowerUp || !LastSavedData) return;
  Burst(*myPowerUp);
  PowerupCurrentValues& values = *myPowerUp->powerUpValues;
  int32_t* level = nullptr;
  switch (values.powerUpType) {
    case PowerUpType::Power:
      level = &LastSavedData->PowerLevel;
      break;
    case PowerUpType::Size:
      level = &LastSavedData->SizeLevel;
      break;
    case PowerUpType::IdleMoney:
      level = &LastSavedData->IdleCashLevel;
      break;
    case PowerUpType::CustomSkin:
    case PowerUpType::FreeMoneyAd:
    case PowerUpType::NextGun:
      // These kinds have no level to raise and are paid for in their own methods. Returning here
      // also keeps the null level pointer from being used below.
      Save();
      return;
  }
  // Copied now, because UpdatePowerUpValues recalculates the values for the new level before the
  // purchase is over.
  const int price = values.NextPrice;
  if (!Affords(price)) {
    RefreshShopButton(values.powerUpType);
    return;
  }
  IncreaseMoneyAndSave(-price, false);
  Spent(KindName(values.powerUpType), price);
  *level += 1;
  if (gameDifManager) gameDifManager->UpdatePowerUpValues(values, *level);
  // The hit wall's values are worked out from PowerLevel, so they must follow the raised level.
  if (values.powerUpType == PowerUpType::Power) UpdateHitWallValues();
  // IncreaseMoneyAndSave has already refreshed the buttons and saved, but with the old level; both
  // are repeated for the new one.
  onUpdatePowerUpUI.Raise(myPowerUp, LastSavedData->Money);
  Save();
}

void SaveLoadManager::EnableRandomSkinAndPay(PowerUp* myPowerUp) {
  if (!myPowerUp || !LastSavedData) return;
  // A coin change during the shuffle lights the button up again; the
  // shuffle's skin is already paid and recorded, a second one waits.
  if (skinShuffle_ && IsRoutineRunning(skinShuffle_)) return;
  // Read before RecordSkin, which updates this button's values for the next skin.
  const int price = myPowerUp->powerUpValues->NextPrice;
  // The draw happens only when the price is affordable. A result of -1 stands for too few coins,
  // no shop or no skin left, and nothing is charged.
  const int won = Affords(price) && myShopManager ? myShopManager->ChooseRandomSkinNumber() : -1;
  if (won < 0) {
    RefreshShopButton(PowerUpType::CustomSkin);
    return;
  }
  // The skin is recorded with the payment, in one save: leaving during the
  // shuffle keeps both.
  RecordSkin(won);
  IncreaseMoneyAndSave(-price, false);
  Spent("CustomSkin", price);
  skinShuffle_ = StartRoutine(EnableRandomSkinRoutine(myPowerUp));
}

void SaveLoadManager::EnableRandomGun(PowerUp* myPowerUp) {
  if (!myPowerUp || !LastSavedData) return;
  const int price = myPowerUp->powerUpValues->NextPrice;
  // With every gun already activated there is nothing to sell, so the coins stay.
  if (GetNotActivatedGuns().empty() || !Affords(price)) {
    RefreshShopButton(PowerUpType::NextGun);
    return;
  }
  IncreaseMoneyAndSave(-price, false);
  Spent("NextGun", price);
  if (gameDifManager) gameDifManager->UpdateShopButtonValues(*myPowerUp->powerUpValues, *LastSavedData);
  EnableNextGun();
  PlayFx(runtime(), &SoundManager::BuyingAmmo);
}

void SaveLoadManager::FreeMoneyAd(PowerUp* myPowerUp) {
  if (!myPowerUp || !LastSavedData) return;
  PlayFx(runtime(), &SoundManager::GetMoney);
  CoinFlight(*myPowerUp);
  // For this button NextPrice is the reward: it is added, not taken, and marked as coming from
  // ads. Spent then reports 0 coins.
  IncreaseMoneyAndSave(myPowerUp->powerUpValues->NextPrice, false, CoinSource::Ads);
  Spent("FreeMoneyAd", 0);
  if (gameDifManager) gameDifManager->UpdateShopButtonValues(*myPowerUp->powerUpValues, *LastSavedData);
  onUpdatePowerUpUI.Raise(myPowerUp, LastSavedData->Money);
  Save();
}

void SaveLoadManager::SelectNewSkin(int ShinNumber) {
  if (!LastSavedData) return;
  // Only an owned skin can be taken; a locked button takes no clicks.
  const std::vector<int>& owned = LastSavedData->CollectedSkins;
  if (std::find(owned.begin(), owned.end(), ShinNumber) == owned.end()) return;
  if (myShopManager) {
    myShopManager->SelectSkinByIndex(ShinNumber);
    myShopManager->ActivateSelectedSkin(ShinNumber, true);
  }
  LastSavedData->CurrentSkin = ShinNumber;
  Spent("skin_select", 0);
  Save();
}

// Only shows the result: the skin is already recorded and paid for, so stopping this routine loses
// nothing from the record.
engine::Routine SaveLoadManager::EnableRandomSkinRoutine(PowerUp* myPowerup) {
  if (engine::CanvasGroup* group = myPowerup ? myPowerup->AvailabilityCanvasGroup : nullptr) {
    // Locked before the fade begins, so the button takes no clicks while it dims.
    group->interactable = false;
    co_await tween::AnimateAlpha(*group, 0.5f, 0.3f)->Run();
  }
  if (myShopManager) co_await myShopManager->EnableRandomSkin();
  RefreshShopButton(PowerUpType::CustomSkin);
}

// Adds a won skin and makes it the current one, without saving; that is left to the caller, which
// must also have checked LastSavedData. With skins 0 and 3 owned, 5 is added and selected, while 3
// or -1 returns false and changes nothing.
bool SaveLoadManager::RecordSkin(int idx) {
  std::vector<int>& owned = LastSavedData->CollectedSkins;
  if (idx < 0 || std::find(owned.begin(), owned.end(), idx) != owned.end()) return false;
  owned.push_back(idx);
  LastSavedData->CurrentSkin = idx;
  constexpr size_t kCustomSkin = static_cast<size_t>(PowerUpType::CustomSkin);
  // Done after the skin is added, so that the button's values are worked out from the new list.
  if (gameDifManager && AllPowerups.size() > kCustomSkin && AllPowerups[kCustomSkin])
    gameDifManager->UpdateShopButtonValues(*AllPowerups[kCustomSkin]->powerUpValues, *LastSavedData);
  return true;
}

// Records the last drawn skin without payment. A second call for the same draw stops at
// RecordSkin, as the skin is then owned.
void SaveLoadManager::SaveNewAnimalSkin() {
  const int won = myShopManager ? myShopManager->LastDrawnSkin() : -1;
  if (!LastSavedData || won < 0) return;
  if (!RecordSkin(won)) return;
  RefreshShopButton(PowerUpType::CustomSkin);
  Save();
}

// Gives the fallback when the list has no power-up in that slot.
float SaveLoadManager::PowerUpValue(PowerUpType type, float fallback) const {
  const size_t i = static_cast<size_t>(type);
  return i < AllPowerups.size() && AllPowerups[i] ? AllPowerups[i]->powerUpValues->CurrentValue : fallback;
}

}  // namespace kestrabo
