/*
 * Turns a pull on the handle into an aim and a shot request. OnBeginDrag decides whether the pull
 * counts, OnDrag only moves the handle, and Update reads its place each frame, casts the aim ray
 * and passes the launch and aim points to the BallTrajectory. ShootingManager polls
 * WantShootProjective, Dragging and Aiming and clears the request itself, so the order in which
 * the handlers set these flags and stop the preview matters.
 */
#include "game/shooting/UIDrag.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GunKinds.h"
#include "game/economy/Gun.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/ShootingManager.h"

namespace kestrabo {

using engine::Vector3;

bool UIDrag::MachineGunInHand() const {
  return myShootingManager && myShootingManager->CurProjectileType &&
         IsMachineGun(myShootingManager->CurProjectileType->ProjType);
}

// Takes the point's place relative to the interface camera and reuses it relative to the scene
// camera, so offset and depth from the camera carry over.
Vector3 UIDrag::ConvertPos(const Vector3& pos) const {
  return mainCamera->TransformPoint(UICamera->InverseTransformPoint(pos));
}

void UIDrag::OnBeginDrag(const engine::PointerEventData&) {
  Dragging = true;
  // An empty gun draws no aim and fires nothing at the release.
  emptyPull_ = myShootingManager && myShootingManager->RefuseEmptyPull();
  // Dragging stays true, but UpdateTrajectoryPosition is not raised, so Update starts no preview
  // for this pull.
  if (emptyPull_) return;
  if (MachineGunInHand()) {
    WantShootProjective = true;
    Aiming = true;
  }
  UpdateTrajectoryPosition = true;
  // With the handle empty, Update starts a new marker routine at the first hit instead of taking
  // the last release's routine for it.
  ShowTarget = {};  // forgotten, not stopped
  if (auto* rect = GetComponent<engine::RectTransform>()) rect->SyncTransform();
  handleRestPosition_ = transform().localPosition();
  startPosition = ConvertPos(transform().position());
}

void UIDrag::OnDrag(const engine::PointerEventData& eventData) {
  if (emptyPull_) return;
  if (eventData.pointerCurrentRaycast.isValid()) transform().SetPosition(eventData.pointerCurrentRaycast.worldPosition);
}

// Update passes the handle as FromPos and its anchor as toPos, so the aim moves against the pull:
// with multiplyer 3, a handle 0.2 below its anchor lifts the aim by 0.6.
Vector3 UIDrag::CalculateTarget(const Vector3& FromPos, const Vector3& toPos) {
  const Vector3 aimBase =
      ObjectExtendBounds->transform().position() - ObjectExtendBounds->transform().Forward() * ZOffset;
  TargetBeforeRaycast = aimBase + (toPos - FromPos) * multiplyer;
  return TargetBeforeRaycast;
}

// Casts a thin ray, trying SkyMask only after RaycastMask misses. Also sets Hitted, on which
// Update branches; a miss or a direction of almost no length returns InPosition unchanged.
Vector3 UIDrag::CalculateTargetPositionWithSphereCast(const Vector3& FromPos, const Vector3& InPosition,
                                                      float maxDistance) {
  const Vector3 toward = InPosition - FromPos;
  engine::RaycastHit hit;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(runtime());
  Hitted = glm::length(toward) > 1e-6f && (world.Raycast(FromPos, toward, maxDistance, hit, RaycastMask) ||
                                           (SkyMask && world.Raycast(FromPos, toward, maxDistance, hit, SkyMask)));
  return Hitted ? hit.point : InPosition;
}

Vector3 UIDrag::AimRayOrigin() const {
  return mainCamera->position();
}

// With the launch point 2 units from the eye the ray is 12 long, enough to reach any point within
// 10 of the launch point.
float UIDrag::AimRayLength(const Vector3& FromPos) const {
  return kAimRayLength + glm::distance(FromPos, AimRayOrigin());
}

void UIDrag::Update() {
  if (!UpdateTrajectoryPosition) return;
  BallTrajectory* trajectory = BallTrajectory::Instance(scene()).get();
  if (!trajectory) return;

  trajectory->From = ConvertPos(transform().position());
  const Vector3 anchor = ConvertPos(ParentGo->position());
  const Vector3 aim = CalculateTarget(trajectory->From, anchor);
  HittedPosition = CalculateTargetPositionWithSphereCast(AimRayOrigin(), aim, AimRayLength(trajectory->From));
  trajectory->To->SetPosition(HittedPosition);
  trajectory->CalculateResultVelocity();

  if (!ShowTrajectory) ShowTrajectory = StartRoutine(trajectory->ShowTrajectoryLogic(0.5f));

  if (Hitted) {
    trajectory->UpdateTargetPosition(trajectory->To->position());
    trajectory->ShowHideTarget = true;
    if (!ShowTarget) ShowTarget = StartRoutine(trajectory->ShowTarget(0.3f));
    if (trajectory->Target) {
      // The marker faces the scene camera.
      const Vector3 toCamera = mainCamera->position() - trajectory->Target->position();
      trajectory->Target->SetRotation(engine::LookRotation(toCamera));
    }
    trajectory->TimeAdditionMult = 1.0f;  // the row ends at the hit
  } else {
    // The aim has left its target: the marker is reset to nothing, so the next hit grows it from
    // the start.
    if (ShowTarget) {
      StopRoutine(ShowTarget);
      ShowTarget = {};
      trajectory->elapsedTime = 0.0f;
      if (trajectory->Target) trajectory->Target->SetLocalScale(Vector3(0.0f));
    }
    trajectory->TimeAdditionMult = 1.5f;  // the row reaches half as far again
  }
}

void UIDrag::OnEndDrag(const engine::PointerEventData&) {
  // No shot request is raised and the aim panel stays up.
  if (emptyPull_) {
    emptyPull_ = false;
    Dragging = false;
    return;
  }
  Dragging = false;
  UpdateTrajectoryPosition = false;
  onHideAimPanel.Raise();
  // Ends the stream loop in ShootBallSimultaneously.
  if (MachineGunInHand()) Aiming = false;
  WantShootProjective = true;
  // Back to where the drag took it from. (startPosition is a scene point,
  // and the handle lives on the interface; its local place also survives
  // the aim panel's scale of zero.)
  transform().SetLocalPosition(handleRestPosition_);

  BallTrajectory* trajectory = BallTrajectory::Instance(scene()).get();
  if (!trajectory) return;
  if (ShowTarget) StopRoutine(ShowTarget);
  // The marker shrinks away from full size at its last place.
  trajectory->ShowHideTarget = false;
  // Equals the duration passed to ShowTarget below; change both together.
  trajectory->elapsedTime = 0.3f;
  ShowTarget = StartRoutine(trajectory->ShowTarget(0.3f));
  if (ShowTrajectory) {
    StopRoutine(ShowTrajectory);
    ShowTrajectory = {};
  }
  // Putting the handle back left From and To alone, since Update writes them, so the aim still
  // holds here.
  trajectory->ResetTrajectoryBalls();
  trajectory->CalculateResultVelocity();  // the shot uses the aim of the release frame
}

}  // namespace kestrabo
