#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"
#include "engine/routine/RoutineScheduler.h"
#include "game/common/Event.h"

namespace engine {
class BoxCollider;
class Transform;
}  // namespace engine

namespace kestrabo {

class ShootingManager;

// The slingshot handle on the interface. While the finger is down it turns
// the handle's place into a launch point and an aim point on the model
// (pulling the handle down and left moves the aim up and right), feeds
// both to the trajectory preview, and at release raises the shot request.
// For machine guns the request and the firing flag go up as soon as the
// drag begins, so the gun fires while the finger is held.
class UIDrag : public engine::Component {
 public:
  bool Dragging = false;
  ShootingManager* myShootingManager = nullptr;  // for the gun in hand
  engine::Transform* mainCamera = nullptr;       // the scene camera
  engine::Transform* UICamera = nullptr;         // the camera that draws the interface
  Event<> onHideAimPanel;                        // the pull is over: the HUD hides its aim panel
  bool WantShootProjective = false;              // the shot request
  bool Hitted = false;                           // the aim ray meets the model
  float RaycastRadius = 0.1f;
  uint32_t RaycastMask = 0;  // what the aim ray can hit
  uint32_t SkyMask = 0;      // met where the ray meets nothing else: the birds' band, so a shot can lead a bird
  engine::BoxCollider* ObjectExtendBounds = nullptr;  // placed at the model: the aim base
  engine::Transform* ParentGo = nullptr;              // the handle's anchor
  float ZOffset = 0.0f;                               // the aim base lies this far in front of ObjectExtendBounds
  bool Aiming = false;                                // a machine gun is firing (the finger is down)
  engine::Vector3 HittedPosition{0.0f};               // the current aim point
  float multiplyer = 1.0f;                            // handle displacement to aim displacement
  engine::Vector3 startPosition{0.0f};                // the handle's place at the drag's start, converted
  engine::Vector3 MovingPosition{0.0f};
  bool UpdateTrajectoryPosition = false;  // the per-frame aim update runs
  engine::RoutineHandle ShowTrajectory;   // the running preview
  engine::RoutineHandle ShowTarget;       // the running marker routine
  engine::Vector3 TargetBeforeRaycast{0.0f};

  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;
  void Update() override;

  // The scene point seen where `pos` is seen on the interface.
  engine::Vector3 ConvertPos(const engine::Vector3& pos) const;
  engine::Vector3 CalculateTarget(const engine::Vector3& FromPos, const engine::Vector3& toPos);
  engine::Vector3 CalculateTargetPositionWithSphereCast(const engine::Vector3& FromPos,
                                                        const engine::Vector3& InPosition,
                                                        float maxDistance = kAimRayLength);
  // The aim ray starts at the eye, so the marker lands on what the player
  // sees under the aim; from the launch point, below the eye, tops and gaps
  // the player sees would hide behind the voxels in front of them. It
  // reaches as far past the launch point `FromPos` as a ray from there would.
  engine::Vector3 AimRayOrigin() const;
  float AimRayLength(const engine::Vector3& FromPos) const;

  static constexpr float kAimRayLength = 10.0f;

 private:
  bool MachineGunInHand() const;
  engine::Vector3 handleRestPosition_{0.0f};  // the handle's local place at the drag's start
  bool emptyPull_ = false;                    // this pull began with an empty gun in hand
};

}  // namespace kestrabo
