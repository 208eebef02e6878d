#include "game/shooting/ShootingManager.h"

#include <cassert>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"
#include "game/audio/SoundManager.h"
#include "game/common/GunKinds.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/Gun.h"
#include "game/economy/HitWallManager.h"
#include "game/economy/LevelSettins.h"
#include "game/economy/LevelState.h"
#include "game/economy/ProjCounter.h"
#include "game/economy/SaveLoadManager.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/ProjectileController.h"
#include "game/shooting/UIDrag.h"
#include "game/tween/AnimationShortcuts.h"
#include "game/voxels/ObjectConstructor.h"

namespace kestrabo {

using engine::Vector3;

namespace {
void PlayFx(engine::Runtime& runtime, const SoundFX SoundManager::*pool) {
  if (SoundManager* sm = SoundManager::instance(runtime).get()) sm->PlayRandomSoundFX(sm->*pool, 1.0f);
}
}  // namespace

int ShootingManager::StandingPieces() const {
  return objectConstructor->CurrentModelVoxelsCount - destroyManager->ActiveVoxels;
}

bool ShootingManager::HoldingMachineGun() const {
  return CurProjectileType && IsMachineGun(CurProjectileType->ProjType);
}

engine::Routine ShootingManager::ProcessShootingProjectile() {
  StartingPieceCount = StandingPieces();
  co_await ShootABall();
  EndingPieceCount = StandingPieces();
  // An empty machine gun that is still being dragged keeps its request, and ShootABall then
  // returns without suspending. This yield makes even such a cycle last a frame.
  co_await engine::NextFrame{};
}

engine::Routine ShootingManager::ShootABall() {
  UIDrag& aim = *myUIAimSystem;
  // The level's end is noticed here, between shots.
  AwaitingShot = true;
  while (!aim.WantShootProjective || spentUnderFinger_) {
    if (spentUnderFinger_ && (aim.WantShootProjective || !aim.Dragging)) {
      // The release of the pull that spent a lent machine gun fires nothing.
      // It has hidden the aim panel: the cycle ends, so that the game loop
      // shows the panel again for the next pull.
      spentUnderFinger_ = false;
      aim.WantShootProjective = false;
      AwaitingShot = false;
      co_return;
    }
    if (myLevelManager->IsSomehowEnding()) {
      AwaitingShot = false;
      myLevelManager->ProcessEnding();
      co_return;
    }
    co_await engine::NextFrame{};
  }
  AwaitingShot = false;

  Gun* b = CurProjectileType;
  assert(b && "no gun in hand");
  const ProjectileType k = b->ProjType;
  if (b->projCounter->Count == 0) {
    if (k == ProjectileType::Normal) {
      ShootBallOneByOne();  // the normal gun never runs dry
    } else {
      StartRoutine(b->BuyNewAnimation());
      PlayFx(runtime(), &SoundManager::NoAmmo);
    }
  } else {
    switch (k) {
      case ProjectileType::Normal:
      case ProjectileType::Explosive:
      case ProjectileType::Granade:
      case ProjectileType::ExplosiveTMP:
      case ProjectileType::GranadeTMP:
      case ProjectileType::ExplosiveMain:
      case ProjectileType::GranadeMain:
        ShootBallOneByOne();
        break;
      case ProjectileType::ShotGun:
      case ProjectileType::ShotGunTMP:
      case ProjectileType::ShotGunMain:
        ShootMooreBallsAtOnce(6);
        break;
      case ProjectileType::MachineGun:
      case ProjectileType::MachineGunTMP:
      case ProjectileType::MachineGunMain:
        co_await ShootBallSimultaneously(5.0f);
        break;
      case ProjectileType::LaserBeam:
      case ProjectileType::GoTrouht:
        break;
    }
  }

  // A machine gun whose finger is still down keeps its request, so the next
  // cycle fires again without a new touch.
  if (!IsMachineGun(k)) aim.WantShootProjective = false;
  if (!aim.Dragging) aim.WantShootProjective = false;
  // A lent machine gun spent under the finger has handed over to the normal
  // gun: that pull is over, though the finger is still down.
  if (IsMachineGun(k) && !HoldingMachineGun()) {
    aim.WantShootProjective = false;
    aim.Aiming = false;
    spentUnderFinger_ = aim.Dragging;
  }
}

bool ShootingManager::ModelStands() const {
  const LevelSettins* settings = myLevelManager ? myLevelManager->ThisLevelSettings.get() : nullptr;
  // A bird season has no model: its shots are at the birds.
  if (settings && settings->levelType == LevelType::BirdSeason) return true;
  return objectConstructor && destroyManager && StandingPieces() > 0 && objectConstructor->CurrentModelVoxelsCount > 0;
}

void ShootingManager::Update() {
  // A release while no model stands (the last one is gone, the next one is
  // being built) aims at empty grass: it is no shot, and nothing is charged.
  // A finger still down on a machine gun fires once the model stands.
  if (myUIAimSystem && myUIAimSystem->WantShootProjective && !myUIAimSystem->Dragging && !ModelStands())
    myUIAimSystem->WantShootProjective = false;
}

bool ShootingManager::RefuseEmptyPull() {
  Gun* b = CurProjectileType;
  if (!b || b->ProjType == ProjectileType::Normal || b->projCounter->Count != 0) return false;
  // An empty gun says so at the pull, not after a release that fires
  // nothing: its counter shakes, the out-of-ammo sound plays and, for a
  // gun whose ammunition is for sale, the buy button calls for a tap.
  StartRoutine(b->BuyNewAnimation());
  PlayFx(runtime(), &SoundManager::NoAmmo);
  if (!b->IsTemporary) onPressBuyNewButton.Raise();
  return true;
}

void ShootingManager::ShootOneProjectile(const Vector3& offset) {
  ProjectileController* projectile = ballTrajectory->LaunchProjectile(CurProjectileType->Settings, destroyManager,
                                                                      myCameraShaker, offset, CurrentAnimalType);
  // The shop's upgrades: Size grows the projectile (and so its blast), Power
  // lets the blast reach deeper, as far as the hit wall would stand.
  if (projectile && mysaveLoadMgr)
    projectile->UpdateWreckingBallSize(mysaveLoadMgr->PowerUpValue(PowerUpType::Size, 1.0f));
  if (projectile && htWallMgr) projectile->BlastReach = htWallMgr->BlastReach();
  // Rewritten after every launch, so a single shot uses up its request while a machine gun renews
  // it.
  myUIAimSystem->WantShootProjective = HoldingMachineGun();
}

void ShootingManager::ShootBallOneByOne() {
  PlayFx(runtime(), &SoundManager::BallFalling);
  ShootOneProjectile(Vector3(0.0f));
  DecreaseCurrentProjectileCountAndSave();
}

void ShootingManager::ShootMooreBallsAtOnce(int HowMuch) {
  PlayFx(runtime(), &SoundManager::BallFalling);
  // Every pellet leaves with the aimed velocity plus its own unit offset.
  for (int i = 0; i < HowMuch; ++i) ShootOneProjectile(runtime().random().onUnitSphere());
  // One unit pays for the whole burst: six pellets take a Count of 3 to 2. The charge comes after
  // the loop because it may switch guns, and later pellets would then use the new gun's settings.
  DecreaseCurrentProjectileCountAndSave();
}

engine::Routine ShootingManager::ShootBallSimultaneously(float effectTime) {
  Gun* b = CurProjectileType;
  // R is the used part of the current unit; it lives in the counter, so a
  // released stream keeps it and the next one continues the same unit.
  const std::shared_ptr<ProjCounter> counter = b->projCounter;
  float& R = counter->RemainTimeNorm;

  while (!myUIAimSystem->Aiming && HoldingMachineGun()) {
    if (myLevelManager->IsSomehowEnding()) {
      myLevelManager->ProcessEnding();
      co_return;
    }
    co_await engine::NextFrame{};
  }

  while (myUIAimSystem->Aiming && R <= 1.0f && HoldingMachineGun()) {
    PlayFx(runtime(), &SoundManager::BallFalling);
    ShootOneProjectile(Vector3(0.0f));
    co_await engine::Seconds{0.1};
    R += (time().deltaTime + 0.1f) / effectTime;
    b->SetTimeFill(R);
    if (myLevelManager->IsSomehowEnding()) {
      myLevelManager->ProcessEnding();
      co_return;
    }
    co_await engine::NextFrame{};
  }

  if (R >= 1.0f && HoldingMachineGun()) {
    R = 1.0f;
    b->SetTimeFill(1.0f);
    DecreaseCurrentProjectileCountAndSave();
  }
  co_await engine::NextFrame{};
}

void ShootingManager::DecreaseCurrentProjectileCountAndSave() {
  Gun* b = CurProjectileType;
  if (onAmmunitionTaken) onAmmunitionTaken(b->ProjType);
  if (b->ProjType == ProjectileType::Normal) return;
  ProjCounter& counter = *b->projCounter;
  counter.Count -= 1;
  counter.RemainTimeNorm = 0.0f;
  b->UpdateText();
  StartRoutine(b->BuyNewAnimation());
  StartRoutine(b->TestExclamation());
  mysaveLoadMgr->Save();
  b->SetTimeFill(counter.Count > 0 ? 0.0f : 1.0f);

  if (counter.Count == 0 && b->IsTemporary) {
    // A lent gun is gone once spent: its button shrinks away and the
    // normal gun is taken in hand in the same call.
    StartRoutine(tween::AnimateLocalScale(b->transform(), 0.3f, Vector3(0.0f))->Run());
    SwitchGun(mysaveLoadMgr->GetGunFromEnum(ProjectileType::Normal));
  }
}

void ShootingManager::SwitchGun(Gun* myGunPowerUp) {
  assert(myGunPowerUp && "every gun kind that is switched to has a button");
  Gun* b = myGunPowerUp;
  PlayFx(runtime(), &SoundManager::BuyingAmmo);
  CurProjectileType = b;
  onSelectCurrentProjectileAndDeselectOthers.Raise(b);
  StartRoutine(b->BuyNewAnimation());

  const ProjCounter& counter = *b->projCounter;
  if (counter.Count > 0)
    b->SetTimeFill(counter.RemainTimeNorm);
  else
    b->SetTimeFill(counter.RemainTimeNorm != 0.0f ? 0.0f : 1.0f);

  if (b->ProjType == ProjectileType::Normal || b->IsTemporary) {
    // No ammunition can be bought for these.
    onHideBuyAmmoButton.Raise();
    return;
  }
  const int money = mysaveLoadMgr->LastSavedData ? mysaveLoadMgr->LastSavedData->Money : 0;
  onShowBuyAmmoButton.Raise(b->AmmoPrice, money);
}

engine::Routine ShootingManager::ShootConstantBeam() {
  co_await engine::NextFrame{};
}

}  // namespace kestrabo
