// Gun buttons, gun unlocking and ammunition of SaveLoadManager.
#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "game/audio/SoundManager.h"
#include "game/common/SoundFXTypes.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/Gun.h"
#include "game/economy/GunHand.h"
#include "game/economy/PowerUp.h"
#include "game/economy/SaveLoadManager.h"

namespace kestrabo {

namespace {

// Both getters below walk this table, so their results follow this order whatever the order of
// AllGunsTypes, and the TMP kinds and MachineGunMain do not appear in them.
constexpr ProjectileType kOwnedGunOrder[] = {ProjectileType::Explosive, ProjectileType::ShotGun,
                                             ProjectileType::Granade, ProjectileType::MachineGun};

struct GunAndPartner {
  ProjectileType gun;
  ProjectileType temporary;
};
// EnableNextGun takes the first row whose gun is not yet owned: with Granade owned and Explosive
// not, it unlocks Explosive even if ShotGun is owned already.
constexpr GunAndPartner kBuyingOrder[] = {{ProjectileType::Granade, ProjectileType::GranadeTMP},
                                          {ProjectileType::Explosive, ProjectileType::ExplosiveTMP},
                                          {ProjectileType::ShotGun, ProjectileType::ShotGunTMP},
                                          {ProjectileType::MachineGun, ProjectileType::MachineGunTMP}};

void PlayBuyingAmmo(engine::Runtime& runtime) {
  if (SoundManager* sound = SoundManager::instance(runtime).get()) sound->PlayAudio(SoundFXTypes::BuyIngAmmo);
}

// Shots added to a counter. An unlimited counter (-1) stays unlimited, and
// a sum past the 32-bit range stops at its end instead of wrapping.
void AddShots(ProjCounter& counter, int shots) {
  // Without this return, one shot added to -1 would give 0, turning an unlimited gun into an empty
  // one.
  if (counter.Count == -1) return;
  // The sum is taken in 64 bits so that it can't overflow before the clamp: 2147483647 plus 1 is
  // 2147483648 here, and is stored as 2147483647. Only the upper end is limited.
  const int64_t sum = int64_t{counter.Count} + shots;
  counter.Count = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Null entries are skipped, and with two buttons of one kind the earlier one wins. Callers must be
// ready for null.
Gun* SaveLoadManager::GetGunFromEnum(ProjectileType type) const {
  for (Gun* gun : AllGunsTypes)
    if (gun && gun->ProjType == type) return gun;
  return nullptr;
}

std::vector<Gun*> SaveLoadManager::GetActivatedGuns() const {
  std::vector<Gun*> guns;
  for (ProjectileType kind : kOwnedGunOrder)
    if (Gun* gun = GetGunFromEnum(kind); gun && gun->projCounter->Activated) guns.push_back(gun);
  return guns;
}

std::vector<Gun*> SaveLoadManager::GetNotActivatedGuns() const {
  std::vector<Gun*> guns;
  // A kind without a button lands in neither this list nor that of GetActivatedGuns, so the two
  // together can hold fewer than four guns.
  for (ProjectileType kind : kOwnedGunOrder)
    if (Gun* gun = GetGunFromEnum(kind); gun && !gun->projCounter->Activated) guns.push_back(gun);
  return guns;
}

void SaveLoadManager::EnableNextGun() {
  for (const GunAndPartner& next : kBuyingOrder) {
    Gun* gun = GetGunFromEnum(next.gun);
    // A kind that has no button is passed over as if it were owned, so it doesn't block the guns
    // after it.
    if (!gun || gun->projCounter->Activated) continue;
    EnableConcreteGun(gun, GetGunFromEnum(next.temporary));
    return;
  }
}

// UiGunShower must not be null. Its counter is shared with the progress record, so the flag is set
// before the pricing and the save that work from that record.
void SaveLoadManager::EnableConcreteGun(Gun* UiGunShower, Gun* UiGunShowerTMP) {
  UiGunShower->projCounter->Activated = true;
  UiGunShower->UpdateProjectile(UiGunShowerTMP);
  // The next gun costs more: price the shop's gun button again and show it,
  // or a gun given by a bird leaves the old price on a pressable button.
  constexpr size_t kNextGun = static_cast<size_t>(PowerUpType::NextGun);
  // The button is found by using the enum value as an index, hence the size check. When a part is
  // missing only the repricing is skipped; the unlock is still saved.
  if (gameDifManager && LastSavedData && AllPowerups.size() > kNextGun && AllPowerups[kNextGun])
    gameDifManager->UpdateShopButtonValues(*AllPowerups[kNextGun]->powerUpValues, *LastSavedData);
  RefreshShopButton(PowerUpType::NextGun);
  Save();
}

void SaveLoadManager::ProjectilePowerupActivate(ProjectileType type) {
  Gun* gun = GetGunFromEnum(type);
  if (!gun || !Affords(gun->ActivationPrice)) return;
  IncreaseMoneyAndSave(-gun->ActivationPrice, false);
  Spent("ammo", gun->ActivationPrice);
  PlayBuyingAmmo(runtime());
  engine::Log::Write("economy", "Activate New " + std::string(ToString(type)));
  AddShots(*gun->projCounter, 1);
  if (ShotMgr) ShotMgr->SwitchGun(gun);
  GotShots(ShotMgr && ShotMgr->CurProjectileType ? ShotMgr->CurProjectileType : gun);
  // IncreaseMoneyAndSave has already stored the coins, but before the shot was added; this second
  // save stores the shot and the Activated flag.
  Save();
}

void SaveLoadManager::ProjectilePowerupActivate(ProjectileType type, int SpecifyCount) {
  Gun* gun = GetGunFromEnum(type);
  if (!gun) return;
  PlayBuyingAmmo(runtime());
  engine::Log::Write("economy", "Bonus " + std::string(ToString(type)));
  AddShots(*gun->projCounter, SpecifyCount);
  GotShots(gun);
  Save();
}

void SaveLoadManager::ProjectilePowerupBuyNew() {
  Gun* gun = ShotMgr ? ShotMgr->CurProjectileType : nullptr;
  if (!gun || !Affords(gun->AmmoPrice)) return;
  IncreaseMoneyAndSave(-gun->AmmoPrice, false);
  Spent("ammo", gun->AmmoPrice);
  PlayBuyingAmmo(runtime());
  AddShots(*gun->projCounter, 1);
  GotShots(gun);
  Save();
}

// Changes and announces only; each caller saves afterwards. The flag is set before the event, so a
// handler that reads the counter finds the gun available.
void SaveLoadManager::GotShots(Gun* gun) {
  // Shots make a gun available; its display then shows the button and
  // plays its animations.
  gun->projCounter->Activated = true;
  onUpdateProjPowerUp.Raise(gun);
}

// Resets each matching button, not just the first as GetGunFromEnum would find, and leaves saving
// to the caller.
void SaveLoadManager::ResetMainMachineGun() {
  for (Gun* gun : AllGunsTypes)
    if (gun && gun->ProjType == ProjectileType::MachineGunMain) {
      gun->projCounter->RemainTimeNorm = 0.0f;
      gun->SetTimeFill(0.0f);
    }
}

void SaveLoadManager::ResetBonusMachineGun() {
  for (Gun* gun : AllGunsTypes)
    if (gun && gun->ProjType == ProjectileType::MachineGunTMP) {
      gun->projCounter->RemainTimeNorm = 0.0f;
      gun->SetTimeFill(0.0f);
    }
}

void SaveLoadManager::ResetTemporaryGuns() {
  for (Gun* gun : AllGunsTypes) {
    if (!gun) continue;
    switch (gun->ProjType) {
      case ProjectileType::ExplosiveTMP:
      case ProjectileType::ShotGunTMP:
      case ProjectileType::GranadeTMP:
      case ProjectileType::MachineGunTMP:
        // This also ends an unlimited counter: -1 becomes 0 like any other count.
        gun->projCounter->Count = 0;
        gun->projCounter->Activated = false;
        // Zero scale makes the button vanish while its object stays in AllGunsTypes, so
        // GetGunFromEnum still finds it.
        gun->transform().SetLocalScale(engine::Vector3(0.0f));
        break;
      default:
        break;
    }
  }
}

}  // namespace kestrabo
