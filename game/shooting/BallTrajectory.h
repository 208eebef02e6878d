#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/Routine.h"
#include "game/common/AnimalType.h"

namespace engine {
class Transform;
}

namespace kestrabo {

class CameraShake;
class DestroyManager;
class ProjSets;
class ProjectileController;

// Plans every shot as a ballistic arc with a fixed flight time, shows the
// arc while the player aims (a row of small balls and a target marker) and
// launches the projectiles. The physics world advances SimalationSlowDown
// seconds per real second, so the plan uses InTime x that factor as the
// flight time: a shot lands InTime real seconds after launch.
class BallTrajectory : public engine::Component {
 public:
  engine::Transform* UICamera = nullptr;         // held
  engine::Transform* mainCameraTranf = nullptr;  // handed to each projectile
  engine::Transform* ResetPosition = nullptr;    // where the balls are parked
  DestroyManager* destroyManager = nullptr;      // read for SimalationSlowDown
  engine::Template Projectile;
  engine::Vector3 From{0.0f};       // launch point, world
  engine::Transform* To = nullptr;  // its position is the aim point
  float InTime = 1.0f;              // flight time, real seconds
  engine::Vector3 ResultVel{0.0f};  // planned launch velocity
  bool Throw = false;
  engine::Transform* Target = nullptr;                 // the target marker
  std::vector<engine::Transform*> TrajectoryBallList;  // in order along the arc; at least two
  // The scene's trajectory, registered when it wakes (empty once it is gone).
  static engine::Ref<BallTrajectory>& Instance(engine::Scene& scene);
  float TimeAdditionMult = 1.2f;  // how far beyond the flight time the ball row reaches
  float elapsedTime = 0.0f;       // marker show/hide progress, seconds
  bool ShowHideTarget = false;    // grow (true) or shrink (false) the marker

  void Awake() override;

  // The launch velocity that reaches `to` from `from` after `time` seconds
  // of physics time under the world's gravity.
  engine::Vector3 CalculateVelocity(const engine::Vector3& from, const engine::Vector3& to, float time) const;
  engine::Vector3 CalculatePositionInTime(const engine::Vector3& From, const engine::Vector3& InitVel,
                                          float inTime) const;
  void CalculateResultVelocity();
  // Hears of every projectile launched (for the run's watchers).
  std::function<void(ProjectileController&)> onLaunched;
  ProjectileController* LaunchProjectile(std::shared_ptr<const ProjSets> ProjectileSettings,
                                         DestroyManager* destroyManager, CameraShake* myCamShake,
                                         const engine::Vector3& Offset, AnimalType AnimType);

  void CalculateAllBallsPosition(float InGlobalTime);
  void ShowTrajectory();
  engine::Routine ShowTrajectoryLogic(float inSeconds);
  void ResetTrajectoryBalls();
  engine::Routine ShowTarget(float inSeconds);
  void UpdateTargetPosition(const engine::Vector3& position);

  // |vertical gravity| of the physics world and the physics time per real second.
  float Gravity() const;
  float SlowDown() const;
};

}  // namespace kestrabo
