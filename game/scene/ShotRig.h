#pragma once
#include "engine/math/MathTypes.h"
#include "game/common/GameLayers.h"
#include "game/config/CameraConfig.h"
#include "game/config/TrajectoryConfig.h"
#include "game/scene/detail/ProjectileTemplate.h"

namespace engine {
class Camera;
class Canvas;
class Scene;
class Transform;
}  // namespace engine

namespace kestrabo {

class BallTrajectory;
class CameraShake;
class InterfaceCamera;
class ShootingManager;
class UIDrag;

struct ShotRigOptions {
  // The camera's rig sits here (a turning pivot, or the scene's root).
  engine::Transform* cameraParent = nullptr;
  CameraConfig camera{{0.0f, 2.2f, -8.8f}, {0.0f, 1.7f, 0.0f}, 60.0f, 0.1f, 500.0f, {0.53f, 0.78f, 0.96f, 1.0f}, 0.7f};
  // The aim base: the slingshot aims across it.
  engine::Transform* aimBaseParent = nullptr;
  engine::Vector3 aimBasePosition{0.0f};
  engine::Quaternion aimBaseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  TrajectoryConfig trajectory;
  detail::ProjectileTemplateOptions projectile;  // its voxel mask comes from `layers`
  float planeDistance = 1.0f;                    // the interface's plane in front of the camera
  // The slingshot: handle pull to aim movement, and its aim ray.
  float multiplyer = 8.0f;
  float ZOffset = 0.0f;
  float raycastRadius = 0.1f;
  GameLayers layers;
};

// What shoots: the camera in its rig with its shake, the aim base, the
// trajectory preview (balls, aim point, target marker) with the projectile
// template, and the shooting manager.
struct ShotRig {
  engine::Camera* camera = nullptr;
  CameraShake* shaker = nullptr;
  engine::Transform* cameraRig = nullptr;
  engine::Transform* aimBase = nullptr;  // ObjectExtendBounds
  BallTrajectory* trajectory = nullptr;
  ShootingManager* shooting = nullptr;
  InterfaceCamera* uiCamera = nullptr;  // made by AttachSlingshot
};

// Call inside a scene construction.
ShotRig BuildShotRig(engine::Scene& scene, const ShotRigOptions& options);

// Puts the interface camera over `canvas` and wires the slingshot handle
// of the HUD to the rig.
void AttachSlingshot(engine::Scene& scene, ShotRig& rig, const ShotRigOptions& options, engine::Canvas& canvas,
                     UIDrag& slingshot);

}  // namespace kestrabo
