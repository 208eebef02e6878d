/*
 * Solves the launch velocity for a fixed flight time, then uses that one stored velocity both to
 * draw the aiming arc and to launch. CalculateResultVelocity must run after the launch point or
 * aim point changes, because the preview and LaunchProjectile read ResultVel as it stands. The
 * preview and marker routines advance once a frame on real time, while the arc itself is computed
 * in physics seconds.
 */
#include "game/shooting/BallTrajectory.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Waits.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/ProjSets.h"
#include "game/shooting/ProjectileController.h"

namespace kestrabo {

using engine::Vector3;

engine::Ref<BallTrajectory>& BallTrajectory::Instance(engine::Scene& scene) {
  return scene.state().Get<engine::Ref<BallTrajectory>>();
}

// The first live instance keeps the scene's slot; a later one does not replace it. The marker
// starts at zero scale, so it stays unseen until ShowTarget grows it.
void BallTrajectory::Awake() {
  engine::Ref<BallTrajectory>& live = Instance(scene());
  if (!live) live = this;
  ResetTrajectoryBalls();
  if (Target) Target->SetLocalScale(Vector3(0.0f));
}

float BallTrajectory::Gravity() const {
  return std::fabs(engine::PhysicsWorld::Of(runtime()).gravity().y);
}

float BallTrajectory::SlowDown() const {
  return destroyManager ? destroyManager->SimalationSlowDown : 1.0f;
}

Vector3 BallTrajectory::CalculateVelocity(const Vector3& from, const Vector3& to, float time) const {
  const Vector3 d = to - from;
  const Vector3 h(d.x, 0.0f, d.z);
  const float distance = glm::length(h);
  // A target straight above or below has no horizontal direction: the
  // horizontal part is zero rather than a division by zero.
  const Vector3 horizontal = distance > 1e-6f ? h / distance * (distance / time) : Vector3(0.0f);
  // Solves d.y = v * time - g / 2 * time^2 for v. With gravity 10, a level target 10 units away
  // and time 2, the velocity is 5 along the ground and 10 upward. The time must be above zero, as
  // both parts divide by it.
  const float vertical = d.y / time + Gravity() * 0.5f * time;
  return {horizontal.x, vertical, horizontal.z};
}

Vector3 BallTrajectory::CalculatePositionInTime(const Vector3& From, const Vector3& InitVel, float inTime) const {
  Vector3 p = From + InitVel * inTime;
  // Replaces the straight-line height with the one under gravity: launched upward at 10 with
  // gravity 10, the point is 5 up after 1 second and level again after 2.
  p.y = From.y + InitVel.y * inTime - 0.5f * Gravity() * inTime * inTime;
  return p;
}

void BallTrajectory::CalculateResultVelocity() {
  ResultVel = CalculateVelocity(From, To->position(), InTime * SlowDown());
}

ProjectileController* BallTrajectory::LaunchProjectile(std::shared_ptr<const ProjSets> ProjectileSettings,
                                                       DestroyManager* destroyMgr, CameraShake* myCamShake,
                                                       const Vector3& Offset, AnimalType AnimType) {
  // The template must carry a ProjectileController, since the lookup below is used unchecked.
  engine::SceneObject& copy = scene().Instantiate(Projectile, From, engine::QuaternionIdentity());
  ProjectileController* projectile = copy.GetComponent<ProjectileController>();
  projectile->LaunchProjectile(std::move(ProjectileSettings), ResultVel, destroyMgr, myCamShake, Offset,
                               mainCameraTranf, From, AnimType);
  if (onLaunched) onLaunched(*projectile);
  return projectile;
}

void BallTrajectory::CalculateAllBallsPosition(float InGlobalTime) {
  const size_t n = TrajectoryBallList.size();
  if (n < 2) return;  // the spacing divides by n - 1
  for (size_t i = 0; i < n; ++i) {
    // With five balls, a flight time of 1 and a multiplier of 1.2, the middle ball sits at 0.6 and
    // the last at 1.2, beyond the aim point.
    const float t = float(i) / float(n - 1) * InGlobalTime * TimeAdditionMult;
    TrajectoryBallList[i]->SetPosition(CalculatePositionInTime(From, ResultVel, t));
  }
}

void BallTrajectory::ShowTrajectory() {
  CalculateAllBallsPosition(InTime * SlowDown());
}

engine::Routine BallTrajectory::ShowTrajectoryLogic(float inSeconds) {
  // The row grows out of the launch point, then follows the aim for as
  // long as the aiming input lets this run.
  float e = 0.0f;
  while (e <= inSeconds) {
    e += time().deltaTime;
    CalculateAllBallsPosition(e / inSeconds * InTime * SlowDown());
    co_await engine::NextFrame{};
  }
  for (;;) {
    // ResultVel is read afresh each frame, so a new aim moves the row without restarting the
    // routine.
    CalculateAllBallsPosition(InTime * SlowDown());
    co_await engine::NextFrame{};
  }
}

void BallTrajectory::ResetTrajectoryBalls() {
  const size_t n = TrajectoryBallList.size();
  for (size_t i = 0; i < n; ++i) {
    // Big at the launch end, small at the far end.
    const float w = n > 1 ? float(i) / float(n - 1) : 0.0f;
    TrajectoryBallList[i]->SetLocalScale(Vector3(0.05f + (0.01f - 0.05f) * w));
    if (ResetPosition) TrajectoryBallList[i]->SetPosition(ResetPosition->position());
  }
}

engine::Routine BallTrajectory::ShowTarget(float inSeconds) {
  // elapsedTime is shared with earlier runs, so a reversal continues from
  // the marker's current size.
  while (elapsedTime >= 0.0f && elapsedTime <= inSeconds) {
    elapsedTime += ShowHideTarget ? time().deltaTime : -time().deltaTime;
    if (Target) Target->SetLocalScale(Vector3(engine::Mathf::Clamp01(elapsedTime / inSeconds)));
    co_await engine::NextFrame{};
  }
  // The loop ends with the progress just outside the range. Without this clamp the next run would
  // fail the loop's test at once and the marker could not reverse.
  elapsedTime = engine::Mathf::Clamp(elapsedTime, 0.0f, inSeconds);
  if (Target) Target->SetLocalScale(Vector3(engine::Mathf::Clamp01(elapsedTime / inSeconds)));
}

void BallTrajectory::UpdateTargetPosition(const Vector3& position) {
  if (Target) Target->SetPosition(position);
}

}  // namespace kestrabo
