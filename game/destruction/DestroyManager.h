#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "game/common/AsingPhysics.h"
#include "game/destruction/detail/VoxelSet.h"

namespace engine {
class Camera;
class Random;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace kestrabo {

class CameraShake;
class GameDifficultyManager;
class ObjectConstructor;
class SaveLoadManager;
class UIDrag;
class VoxelCube;

// Turns standing voxels into falling ones and looks after them until they
// vanish. Fake motion is cheap: a rigid body whose colliders are off, so it
// tumbles through everything at no contact cost. Physics motion is full: the
// voxel keeps its colliders on its own layer. The manager also steps the
// physics world by hand, shrinks falling voxels away, runs the check that
// drops parts cut off from the model, and brings the rest down at the end.
// ActiveVoxels counts the voxels set falling; the level is won when it
// reaches the model's size.
class DestroyManager : public engine::Component {
 public:
  using VoxelAction = std::function<void(VoxelCube*)>;

  int FakeDynamicsLayer = -1;          // "FakeDynamic", looked up at reset
  int PhysxDynamicsLayer = -1;         // "Dynamic", looked up at reset
  int minDisconecVoxBonus = 20;        // smallest final collapse that pays
  engine::Camera* myCamera = nullptr;  // the bonus text hangs from it
  engine::Template TextObject;         // floating bonus text with a SetText
  CameraShake* CameraShaker = nullptr;
  SaveLoadManager* saveLoadMgr = nullptr;
  ObjectConstructor* ObjConstructor = nullptr;
  UIDrag* AimController = nullptr;
  GameDifficultyManager* GameDiffMAnager = nullptr;
  engine::Transform* FakeDynamicsParent = nullptr;
  engine::Transform* DynamicParent = nullptr;
  float FakeGravity = 1.0f;             // no effect
  float RBDGravity = -9.81f;            // the world's vertical gravity
  float RandomForceSpeed = 0.5f;        // start speed of a physics-motion voxel
  int maxPhysicsSimulatedVoxels = 500;  // physics-motion budget per model
  // Physics-motion voxels alive at once, whatever path sets them falling;
  // one more takes fake motion. Bounds the contact work of a big blast.
  int maxLivePhysicsVoxels = 200;
  bool SimTurnedOn = false;
  int EveryXSimulated = 1;
  int ActiveVoxels = 0;
  float SimalationSlowDown = 1.0f;  // physics seconds per game second
  detail::VoxelSet FakeDynamicsGO;
  detail::VoxelSet DynamicsGO;
  std::vector<engine::Ref<engine::Rigidbody>> DynamicsRBD;
  bool CheckForDisconecions = false;
  bool RoutineFinished = false;
  bool FallDownAllStaticVoxels = false;
  bool Show2DGrid = false;  // no effect
  // Hears of every projectile's blast before it takes its voxels: where it
  // is and how far it reaches (for the run's watchers).
  std::function<void(const engine::Vector3& at, float reach)> onBlast;

  // Each voxel set falling costs a body; a few thousand in one frame would
  // hold that frame up, so a frame sets this many falling and the next the rest.
  static constexpr int kVoxelsPerFrame = 512;
  // Of them, at most this many in full physics: a body with colliders costs
  // several times one in fake motion, most of it in its first step. The
  // others of the blast fall at once; these wait a frame or two in place.
  static constexpr int kPhysicsVoxelsPerFrame = 50;

  void AssignAndTurnOnFakeGravity(VoxelCube* voxelGO);
  void AssignAndSimulateWithPhysx(VoxelCube* voxelGO);
  void AssingPhysicsOfFaker(const std::vector<VoxelCube*>& voxelList, AsingPhysics asignPSX, int EveryXisPhysics);
  void CalculateHowManyWantsToSimulate(int HowManyPieces);
  void ProcessTrigger(engine::Collider& other);
  void ResetTrigger();
  void TurnOnSim(bool value);
  void TurnOnSim();
  bool AreRBDsSleeping() const;
  // The push of a blast on a caught voxel's body, the same for projectiles
  // and dynamite: away from `origin`, `power` times a random 0.5..1, half
  // as much again in full physics, a hair off the centre so that it spins.
  // A body right at the origin goes along `atOrigin`.
  static void PushFromBlast(engine::Random& random, engine::Rigidbody& body, bool physics,
                            const engine::Vector3& origin, float power, const engine::Vector3& atOrigin);
  // Gives a caught voxel that has no body yet, because it waits for its
  // frame of a big blast, that blast's push as soon as it is set falling.
  void PushWhenFalling(VoxelCube* voxel, const engine::Vector3& origin, float power, const engine::Vector3& atOrigin);
  // Physics-motion voxels that have not shrunk away yet.
  int LivePhysicsVoxels() const { return livePhysicsVoxels_; }

  // Runs beside play for the whole level, about four times a second.
  engine::Routine CheckForDisconectedVoxels(engine::Vector3 HittedVoxelPos);
  // Brings the rest of the model down once little of it stands.
  engine::Routine MakeAllStaticVoxelsFallDown(engine::Vector3 HitVoxelPosition, VoxelAction AssignPhysics,
                                              VoxelAction AssignFakePhysics);

  void Update() override;
  void FixedUpdate() override;

  // The floating bonus text and its coins, shared with the part search.
  static void PayBonus(engine::Scene& scene, const engine::Template& text, engine::Camera* camera,
                       SaveLoadManager* saveLoad, const engine::Vector3& at, int coins);

 private:
  // Off its cell: no longer part of the standing model.
  void KnockOff(VoxelCube& v, engine::Transform* parent, int layer);
  void MoveGathered();
  // Sets waiting voxels falling, as many as this frame's share allows.
  void AssignWaiting();

  // A voxel of a blast and the motion chosen for it.
  struct Waiting {
    VoxelCube* voxel;
    bool physics;
  };

  // The pushes owed to waiting voxels.
  struct OwedPush {
    VoxelCube* voxel;
    engine::Vector3 origin;
    engine::Vector3 atOrigin;
    float power;
  };
  void PayOwedPushes();

  // The voxels of a falling set that still shrink or are still shown, in
  // the set's order; those gone for good are dropped, so a frame walks only
  // what is still falling. Follows the set as it grows, restarts when it is
  // cleared.
  struct Shrinking {
    std::vector<VoxelCube*> voxels;
    size_t taken = 0;  // the set's voxels seen so far
    unsigned generation = 0;
  };
  // Brings `list` up to date with `set` and shrinks its voxels a frame's
  // worth; returns those of them still shrinking and shown.
  template <typename ShrinkOne>
  static int ShrinkAll(const detail::VoxelSet& set, Shrinking& list, ShrinkOne&& shrink);
  Shrinking fakeShrinking_;
  Shrinking physicsShrinking_;

  int livePhysicsVoxels_ = 0;
  std::vector<OwedPush> owedPushes_;
  // A blast's voxels change parents together once all are set falling.
  bool gathering_ = false;
  std::vector<engine::Transform*> toFakeParent_;
  std::vector<engine::Transform*> toDynamicParent_;
  // A blast larger than one frame's share sets the rest falling over the
  // next frames, in its own order and with the motions chosen for it.
  std::vector<Waiting> waiting_;
  int64_t shareFrame_ = -1;
  int shareLeft_ = 0;
  int physicsShareLeft_ = 0;
};

}  // namespace kestrabo
