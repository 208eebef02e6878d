// The rewards of a hit bird: coins, shots for an owned gun, a lent gun, a
// new gun or a new skin, each falling back to coins when it has nothing
// to give.
#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/birds/BonusController.h"
#include "game/birds/BonusManager.h"
#include "game/common/CoinSource.h"
#include "game/economy/DataToSave.h"
#include "game/economy/Gun.h"
#include "game/economy/SaveLoadManager.h"
#include "game/economy/SkinShop.h"

namespace kestrabo {

namespace {

constexpr int kSkinCount = 9;

// Shots a bird gives with a gun of each family.
int ShotsOf(ProjectileType kind) {
  // A lent TMP gun gives as many shots as its bought partner, so ShotGun and ShotGunTMP both give
  // 3. A kind not listed gives 0.
  switch (kind) {
    case ProjectileType::Explosive:
    case ProjectileType::ShotGun:
    case ProjectileType::ExplosiveTMP:
    case ProjectileType::ShotGunTMP:
      return 3;
    case ProjectileType::MachineGun:
    case ProjectileType::MachineGunTMP:
      return 1;
    case ProjectileType::Granade:
    case ProjectileType::GranadeTMP:
      return 5;
    default:
      return 0;
  }
}

// The gun a bird lends in place of a bought one.
ProjectileType TemporaryPartner(ProjectileType kind) {
  // A kind without a lent partner comes back unchanged, the TMP kinds included.
  switch (kind) {
    case ProjectileType::Explosive:
      return ProjectileType::ExplosiveTMP;
    case ProjectileType::ShotGun:
      return ProjectileType::ShotGunTMP;
    case ProjectileType::MachineGun:
      return ProjectileType::MachineGunTMP;
    case ProjectileType::Granade:
      return ProjectileType::GranadeTMP;
    default:
      return kind;
  }
}

// An entry drawn uniformly with the game's generator; none from an empty
// list. A shuffle seeded with one of four seeds could only ever give four
// orders, so some guns would never come.
Gun* DrawOne(engine::Runtime& runtime, const std::vector<Gun*>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(runtime.random().Range(0, static_cast<int>(list.size())))];
}

}  // namespace

BonusType BonusController::GiveMeBonus(LevelType CurrentLevel) {
  const BonusManager* manager = BonusManager::instance(runtime()).get();
  if (!manager) return BonusType::Money;
  const std::vector<BonusType>* list = nullptr;
  switch (CurrentLevel) {
    case LevelType::Normal:
      list = &manager->NormalLevelBonusTypes;
      break;
    case LevelType::TimeTrial:
      list = &manager->TimeTrialLevelBonusTypes;
      break;
    case LevelType::BirdSeason:
      list = &manager->BirdSeasonLevelBonusTypes;
      break;
    case LevelType::LimitedShots:
      list = &manager->OneGunLevelBonusTypes;
      break;
    case LevelType::NONE:
      break;
  }
  // Level kind NONE and an empty list both end in coins. The empty test has to precede the draw,
  // which needs at least one valid index.
  if (!list || list->empty()) return BonusType::Money;
  // The upper bound is exclusive: a list of 3 draws index 0, 1 or 2. A reward listed twice has two
  // chances, so repeats act as weights.
  return (*list)[static_cast<size_t>(runtime().random().Range(0, static_cast<int>(list->size())))];
}

BonusType BonusController::ActivateBonus(BonusType bonusType) {
  BonusType paid = BonusType::Money;
  switch (bonusType) {
    case BonusType::Money:
      paid = ActivateMoneyBonus();
      break;
    case BonusType::TemporatyGun:
      paid = TemporaryGun();
      break;
    case BonusType::Gun:
      paid = AddGun();
      break;
    case BonusType::Ammo:
      paid = AddAmmo();
      break;
    case BonusType::UnlockAnimal:
      paid = UnlockAnimal();
      break;
  }
  // Switched on last, after the reward has handed over its text.
  if (BonusTextGO) BonusTextGO->SetActive(true);
  return paid;
}

BonusType BonusController::ActivateMoneyBonus() {
  BonusManager* manager = BonusManager::instance(runtime()).get();
  // Without a manager the amount is 0: the text reads +0 and the rest runs as usual.
  const int amount = manager ? manager->CalculateMoneyPrices() : 0;
  ShowBonusText(fmt::format("+{}", amount));
  if (mySaveLoadMgr) mySaveLoadMgr->IncreaseMoneyAndSave(amount, true, CoinSource::Birds);
  return BonusType::Money;
}

BonusType BonusController::AddAmmo() {
  Gun* gun = mySaveLoadMgr ? DrawOne(runtime(), mySaveLoadMgr->GetActivatedGuns()) : nullptr;
  if (!gun) return ActivateMoneyBonus();
  ShowBonusText("+AMMO");
  mySaveLoadMgr->ProjectilePowerupActivate(gun->ProjType, ShotsOf(gun->ProjType));
  return BonusType::Ammo;
}

BonusType BonusController::AddGun() {
  Gun* gun = mySaveLoadMgr ? DrawOne(runtime(), mySaveLoadMgr->GetNotActivatedGuns()) : nullptr;
  if (!gun) return ActivateMoneyBonus();
  ShowBonusText("NEW GUN");
  const ProjectileType kind = gun->ProjType;
  mySaveLoadMgr->EnableConcreteGun(gun, mySaveLoadMgr->GetGunFromEnum(TemporaryPartner(kind)));
  mySaveLoadMgr->ProjectilePowerupActivate(kind, ShotsOf(kind));
  return BonusType::Gun;
}

BonusType BonusController::TemporaryGun() {
  // A gun the player does not own, lent for a few shots.
  Gun* gun = mySaveLoadMgr ? DrawOne(runtime(), mySaveLoadMgr->GetNotActivatedGuns()) : nullptr;
  if (!gun) return ActivateMoneyBonus();
  ShowBonusText("BONUS GUN");
  const ProjectileType lent = TemporaryPartner(gun->ProjType);
  mySaveLoadMgr->ProjectilePowerupActivate(lent, ShotsOf(lent));
  return BonusType::TemporatyGun;
}

BonusType BonusController::UnlockAnimal() {
  SkinShop* shop = mySaveLoadMgr ? mySaveLoadMgr->myShopManager : nullptr;
  const DataToSave* record = mySaveLoadMgr ? mySaveLoadMgr->LastSavedData.get() : nullptr;
  if (!shop || !record || static_cast<int>(record->CollectedSkins.size()) >= kSkinCount) return ActivateMoneyBonus();
  ShowBonusText("NEW ANIMAL");
  shop->GetNewAnimalBonus();
  mySaveLoadMgr->SaveNewAnimalSkin();
  return BonusType::UnlockAnimal;
}

}  // namespace kestrabo
