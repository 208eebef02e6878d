#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Plane.h"
#include "engine/routine/Routine.h"
#include "game/common/AnimalType.h"

namespace engine {
class Collider;
class Rigidbody;
class SphereCollider;
class Transform;
}  // namespace engine

namespace kestrabo {

class Animal;
class CameraShake;
class DestroyManager;
class ProjSets;
class VoxelCube;

// The projectile. Launched by the trajectory with its planned velocity, it
// flies under the physics world, held in the vertical plane of its shot,
// and explodes at its first contact: the standing voxels in its radius
// start falling and are pushed away. Grenades pass through standing voxels
// until their trigger sphere touches something, burst there, and explode
// fully one second after their first contact. Every projectile is gone
// four seconds after launch at the latest.
class ProjectileController : public engine::Component {
 public:
  std::string ProjectileLayerName;    // the layer projectiles are on
  std::string StaticVoxelsLayerName;  // the layer of the model's standing voxels
  engine::Transform* myCameraT = nullptr;
  CameraShake* MyCameraShaker = nullptr;
  DestroyManager* DestoryManager = nullptr;
  std::shared_ptr<const ProjSets> CurrentSettings;  // shared with the gun; never modified here
  Animal* CurrentAnimal = nullptr;                  // the shown skin
  std::vector<Animal*> AllAnimalsToShoot;           // one per skin, carried in the template
  engine::Transform* RenderObject = nullptr;
  engine::SphereCollider* Colider = nullptr;  // the solid sphere
  engine::SphereCollider* Trigger = nullptr;  // the grenade's trigger sphere
  engine::Rigidbody* RBD = nullptr;
  engine::Template ParticleHitEffect;
  // Bodies of the voxels caught by this projectile's explosions, by motion
  // kind; never cleared, so a second explosion pushes the first one's again.
  std::vector<engine::Ref<engine::Rigidbody>> AllRBDs;
  std::vector<engine::Ref<engine::Rigidbody>> AllFakeRBDs;
  engine::Vector3 ClosestPoint{0.0f};
  // The three world points that span the flight plane, fixed at launch:
  // the launch direction's tip, a point above the launch point, and the
  // launch point itself.
  engine::Vector3 A{0.0f}, B{0.0f}, C{0.0f};
  engine::Plane myPlane;
  engine::Vector3 TestPos{0.0f};  // last explosion, for debug drawing
  float TestRadius = 0.0f;
  uint32_t VoxelLayerMask = 0;  // voxel layers only: every collider found must carry a voxel
  bool hitted = false;          // the first contact has happened
  bool hitLocalWall = false;
  float BlastReach = 1.0f;  // the shot power's factor on the blast radius

  void LaunchProjectile(std::shared_ptr<const ProjSets> currentSettings, const engine::Vector3& SpeedAndDirection,
                        DestroyManager* myDestoryManager, CameraShake* myCameraShaker, const engine::Vector3& _offset,
                        engine::Transform* CameraTransform, const engine::Vector3& StartPos, AnimalType AnimType);

  // Keeps the flight in the shot's plane after every frame's updates.
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  // Contact of the trigger sphere (relayed from the trigger's own object).
  void OnTriggerSphereEnter(engine::Collider& other);

  void Explode(const engine::Vector3& ContactPosition, engine::SphereCollider& myCollider, float ExploRadius);
  void ProcessHitColliders(const std::vector<engine::Collider*>& hitColliders);
  void AddForeceToVoxelsFakeOrPhysix(const engine::Vector3& Contact);
  engine::Routine ExplodeGranade(engine::SphereCollider* myCollider, bool HittedBonus);
  engine::Routine KillInSeconds(float HowMuch);
  // Shrinks the projectile to nothing over `seconds`, then removes it.
  engine::Routine ShrinkAway(float seconds);

  // How long a spent projectile takes to vanish after its explosion: it
  // should not hang on in the model it has just hit.
  static constexpr float kSpentVanishSeconds = 0.3f;
  Animal* EnableAnimal(AnimalType AnimType);
  void UpdateWreckingBallSize(float NewSize);

 private:
  void SetProjectileLayerCollision(bool collide);
  std::vector<engine::Collider*> overlap_;  // reused by every explosion query
  std::unordered_set<VoxelCube*> seen_;     // reused to list each caught voxel once
  engine::RoutineHandle lifetime_;          // the running KillInSeconds
  bool heldInPlane_ = false;                // the launch spanned a plane
  engine::Vector3 blastCentre_{0.0f};       // of the explosion being processed
  // Caught voxels that waited for their frame of a big blast, until they
  // have bodies to join the lists with.
  std::vector<VoxelCube*> waitingCaught_;
};

}  // namespace kestrabo
