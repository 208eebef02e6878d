/*
 * Creates the scene objects for looking, aiming and firing, and joins them by plain pointers.
 * BuildShotRig makes the camera, aim base, shooting manager and trajectory preview;
 * AttachSlingshot then adds the interface camera and connects the drag handle to them. It must run
 * second, because it dereferences the rig's camera, trajectory and aim base without checking them.
 */
#include "game/scene/ShotRig.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/destruction/CameraShake.h"
#include "game/scene/detail/SceneTemplates.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/InterfaceCamera.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"

namespace kestrabo {

using namespace engine;

ShotRig BuildShotRig(Scene& scene, const ShotRigOptions& o) {
  ShotRig r;
  const CameraConfig& c = o.camera;
  SceneObject& rig = scene.CreateObject("CameraRig", o.cameraParent);
  rig.transform().SetPosition(c.position);
  // The direction is the difference of two points: the default camera gives (0, -0.5, 8.8),
  // forward and slightly down. The points must differ, or there is no direction to look along.
  rig.transform().SetRotation(LookRotation(c.lookAt - c.position));
  SceneObject& cameraObject = scene.CreateObject("Main Camera", &rig.transform());
  r.camera = &cameraObject.AddComponent<Camera>();
  r.camera->fieldOfView = c.fieldOfView;
  r.camera->nearClipPlane = c.nearClip;
  r.camera->farClipPlane = c.farClip;
  r.camera->backgroundColor = c.background;
  r.shaker = &cameraObject.AddComponent<CameraShake>();
  r.shaker->camTransform = &cameraObject.transform();
  r.shaker->shakeAmount = c.shakeAmount;
  r.cameraRig = &rig.transform();

  r.shooting = &scene.CreateObject("ShootingManager").AddComponent<ShootingManager>();

  SceneObject& bounds = scene.CreateObject("ObjectExtendBounds", o.aimBaseParent);
  bounds.transform().SetPosition(o.aimBasePosition);
  bounds.transform().SetRotation(o.aimBaseRotation);
  // AttachSlingshot fetches this collider through r.aimBase, so it has to stay on this object.
  bounds.AddComponent<BoxCollider>().SetEnabled(false);  // only its place and facing count
  r.aimBase = &bounds.transform();

  // The trajectory preview: the balls wait out of sight until an aim shows them.
  SceneObject& trajectoryObject = scene.CreateObject("BallTrajectory");
  r.trajectory = &trajectoryObject.AddComponent<BallTrajectory>();
  SceneObject& parking = scene.CreateObject("TrajectoryParking");
  parking.transform().SetPosition({0.0f, -50.0f, 0.0f});
  SceneObject& aimPoint = scene.CreateObject("AimPoint");
  auto ballMesh = Mesh::CreateSphere(0.5f, 8, 12);
  auto ballMaterial = std::make_shared<Material>(o.trajectory.ballColor);
  ballMaterial->unlit = true;
  // A setting of 0 or 1 still makes 2 balls. They share one mesh and one material, so a change to
  // that material recolours the whole row.
  for (int i = 0; i < std::max(2, o.trajectory.balls); ++i) {
    SceneObject& ball = scene.CreateObject("TrajectoryBall", &parking.transform());
    // As a child the ball starts at the parking spot; it is then detached with its world pose
    // kept, and becomes a root object.
    ball.transform().SetParent(nullptr, true);
    auto& renderer = ball.AddComponent<MeshRenderer>();
    renderer.mesh = ballMesh;
    renderer.material = ballMaterial;
    renderer.castShadows = false;
    r.trajectory->TrajectoryBallList.push_back(&ball.transform());
  }
  SceneObject& marker = scene.CreateObject("TargetMarker");
  SceneObject& markerFace = scene.CreateObject("Face", &marker.transform());
  // The position set below is in the marker's axes, so this half turn does not flip the lift.
  markerFace.transform().SetLocalRotation(QuaternionFromEuler({0.0f, 180.0f, 0.0f}));  // the quad faces +z
  markerFace.transform().SetLocalScale(Vector3(o.trajectory.markerSize));
  // In front of the aim point along the eye's line to it, so the surface
  // round the point and the last ball of the row do not hide it.
  markerFace.transform().SetLocalPosition({0.0f, 0.0f, o.trajectory.markerLift});
  auto& markerRenderer = markerFace.AddComponent<MeshRenderer>();
  markerRenderer.mesh = Mesh::CreateQuad(1.0f);
  auto markerMaterial = std::make_shared<Material>();
  markerMaterial->mainTexture = detail::MakeMarkerTexture(o.trajectory.markerColor);
  markerMaterial->unlit = true;
  markerMaterial->transparent = true;
  markerRenderer.material = markerMaterial;
  markerRenderer.castShadows = false;
  // Zero scale hides the marker until something enlarges it. Size and lift sit on the child, so
  // they apply in full at a marker scale of 1.
  marker.transform().SetLocalScale(Vector3(0.0f));

  detail::ProjectileTemplateOptions projectile = o.projectile;
  // Any mask in the caller's projectile options is overwritten, so o.layers decides it. The hit
  // effect is replaced only when the caller gave no build function.
  projectile.voxelLayerMask = o.layers.VoxelMask();
  if (!projectile.hitEffect.build) projectile.hitEffect = detail::MakeHitEffectTemplate();
  BallTrajectory& tr = *r.trajectory;
  tr.mainCameraTranf = &cameraObject.transform();
  tr.ResetPosition = &parking.transform();
  tr.Projectile = detail::MakeProjectileTemplate(std::move(projectile));
  tr.To = &aimPoint.transform();
  tr.InTime = o.trajectory.InTime;
  tr.Target = &marker.transform();
  return r;
}

void AttachSlingshot(Scene& scene, ShotRig& r, const ShotRigOptions& o, Canvas& canvas, UIDrag& aim) {
  SceneObject& uiCameraObject = scene.CreateObject("UICamera");
  r.uiCamera = &uiCameraObject.AddComponent<InterfaceCamera>();
  r.uiCamera->canvas = &canvas;
  r.uiCamera->sceneCamera = r.camera;
  r.uiCamera->planeDistance = o.planeDistance;
  // BuildShotRig leaves this pointer unset, since the interface camera is only made here.
  r.trajectory->UICamera = &uiCameraObject.transform();

  aim.myShootingManager = r.shooting;
  aim.mainCamera = &r.camera->transform();
  aim.UICamera = &uiCameraObject.transform();
  aim.RaycastMask = LayerBit(o.layers.Static);
  aim.RaycastRadius = o.raycastRadius;
  aim.ObjectExtendBounds = r.aimBase->gameObject().GetComponent<BoxCollider>();
  aim.ZOffset = o.ZOffset;
  aim.multiplyer = o.multiplyer;
}

}  // namespace kestrabo
