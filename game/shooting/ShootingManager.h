#pragma once
#include <functional>
#include <memory>

#include "engine/core/Template.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "game/common/AnimalType.h"
#include "game/common/Event.h"
#include "game/economy/GunHand.h"

namespace kestrabo {

class BallTrajectory;
class CameraShake;
class DestroyManager;
class GameDifficultyManager;
class Gun;
class HitWallManager;
class LevelState;
class ObjectConstructor;
class SaveLoadManager;
class UIDrag;

// Turns the player's shot request into projectiles according to the gun in
// hand: one projectile, a burst of six, or a machine-gun stream for as long
// as the finger stays down. Charges the gun's ammunition after each shot
// and saves; a spent temporary gun hands over to the normal gun.
class ShootingManager : public GunHand {
 public:
  LevelState* myLevelManager = nullptr;
  AnimalType CurrentAnimalType = AnimalType::Cow;
  SaveLoadManager* mysaveLoadMgr = nullptr;
  UIDrag* AimManager = nullptr;  // read for Dragging
  GameDifficultyManager* gameDifMgr = nullptr;
  HitWallManager* htWallMgr = nullptr;
  BallTrajectory* ballTrajectory = nullptr;
  UIDrag* myUIAimSystem = nullptr;  // the same component as AimManager
  ObjectConstructor* objectConstructor = nullptr;
  DestroyManager* destroyManager = nullptr;
  int StartingPieceCount = 0;  // voxels standing before the last shot cycle
  bool AwaitingShot = false;   // a shot cycle waits for the release of the handle: a shot can be taken
  int EndingPieceCount = 0;    // and after it
  engine::Template ParticleWinEffect;
  engine::Template ParticleHitEffect;
  CameraShake* myCameraShaker = nullptr;
  float OldHeight = 0.0f, minHeight = 0.0f, newHeight = 0.0f;
  bool test = false;
  // Told of every unit of ammunition taken from a gun's counter (for the
  // normal gun, which is never charged, of every shot fired).
  std::function<void(ProjectileType)> onAmmunitionTaken;
  // What the HUD follows, raised where it changes: the gun taken in hand;
  // the buy-a-shot button, hidden for a gun whose shots are not for sale or
  // shown with the gun's shot price and the coins; a tap asked of it.
  Event<Gun*> onSelectCurrentProjectileAndDeselectOthers;
  Event<> onHideBuyAmmoButton;
  Event<int, int> onShowBuyAmmoButton;
  Event<> onPressBuyNewButton;

  // One shot cycle: waits for a shot request and fires, or ends as soon as
  // the level ends while the player is not shooting.
  engine::Routine ProcessShootingProjectile();
  engine::Routine ShootABall();
  void ShootOneProjectile(const engine::Vector3& offset);
  void ShootBallOneByOne();
  void ShootMooreBallsAtOnce(int HowMuch);
  // About effectTime seconds of fire per unit of ammunition.
  engine::Routine ShootBallSimultaneously(float effectTime);
  void DecreaseCurrentProjectileCountAndSave();
  void SwitchGun(Gun* myGunPowerUp) override;
  void SetInitialPiecesCount(int InitialPieceCount) { EndingPieceCount = InitialPieceCount; }
  engine::Routine ShootConstantBeam();
  // Told by the aiming input when a pull begins: true when the gun in hand
  // is empty, so that the pull draws no aim and its release fires nothing.
  bool RefuseEmptyPull();
  void Update() override;

 private:
  bool ModelStands() const;
  bool spentUnderFinger_ = false;  // a lent machine gun ran dry while the finger stayed down
  int StandingPieces() const;
  bool HoldingMachineGun() const;
};

}  // namespace kestrabo
