/*
 * Assembles a complete shooting scene from the game's rigs and returns pointers to its parts. The
 * stage, flow, shot and HUD rigs are built first and then wired to each other; after that the
 * weapon settings are copied in, the ammunition counters prepared, and everything is handed to a
 * driver that runs the range. Sizes and distances follow from the voxel size and the grid. All of
 * this happens between BeginConstruction and EndConstruction, so a component added here must get
 * its fields before the latter.
 */
#include "game/scene/ShootingRange.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/common/GunKinds.h"
#include "game/config/AudioConfig.h"
#include "game/economy/SaveLoadManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/panels/UiBuild.h"
#include "game/scene/AudioRig.h"
#include "game/scene/FlowRig.h"
#include "game/scene/HudRig.h"
#include "game/scene/RangeDriver.h"
#include "game/scene/ShotRig.h"
#include "game/scene/VoxelStage.h"
#include "game/scene/detail/SceneTemplates.h"
#include "game/shooting/CrossMover.h"
#include "game/shooting/InterfaceCamera.h"
#include "game/shooting/ShootingManager.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"

namespace kestrabo {

using namespace engine;
using detail::UiFill;
using detail::UiImage;
using detail::UiRect;

namespace {

// A 3D label that hangs where the cross aim landed and goes away by itself.
engine::Template MakeAimLabelTemplate(const char* name, std::string text, Color color) {
  engine::Template t;
  t.name = name;
  // The text is moved into the closure, so the template carries its own copy and does not depend
  // on the caller's string.
  t.build = [text = std::move(text), color](SceneObject& root) {
    auto& label = root.AddComponent<TextMesh>();
    label.text = text;
    label.color = color;
    label.characterSize = 0.25f;
    root.scene().Destroy(root, 1.5f);
  };
  return t;
}

// The cross aim: the whole screen takes the taps; the cross sweeps in a
// frame over the model. Hidden until the cross aim runs.
CrossMover& BuildCrossAim(Scene& scene, Transform& hud, const ShotRig& shot, float voxelSize) {
  RectTransform& crossArea = UiFill(scene, "CrossAim", &hud);
  // The image is fully transparent: it gives the taps a surface and shows nothing itself. The
  // visible parts are the faint frame and the cross, both below it in the hierarchy, so the one
  // canvas group on this area governs them all.
  UiImage(crossArea, Color::Clear(), 0.0f, {}, true);
  auto& crossGroup = crossArea.gameObject().AddComponent<CanvasGroup>();
  RectTransform& frame = UiRect(scene, "CrossFrame", &crossArea.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.0f, 180.0f}, {820.0f, 900.0f});
  UiImage(frame, Color{1.0f, 1.0f, 1.0f, 0.12f}, 40.0f);
  RectTransform& crossMark = UiRect(scene, "Cross", &frame.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0.0f, 0.0f}, {150.0f, 150.0f});
  UiImage(crossMark, Color{1.0f, 0.25f, 0.2f, 1.0f}, 0.0f, "icon:crosshairs");
  CrossMover& cross = crossArea.gameObject().AddComponent<CrossMover>();
  cross.myCanvasGroup = &crossGroup;
  cross.AimTransform = &crossMark;
  cross.myInsideRectT = &frame;
  cross.mainCamera = &shot.camera->transform();
  cross.UICamera = &shot.uiCamera->transform();
  // Half a voxel, so the cast is as wide as one voxel rather than a thin line.
  cross.RaycastRadius = voxelSize * 0.5f;
  cross.HitCrossPrefab = MakeAimLabelTemplate("HitCross", "X", Color{1.0f, 0.2f, 0.15f, 1.0f});
  cross.MissTextPrefab = MakeAimLabelTemplate("MissText", "MISS", Color::White());
  crossGroup.alpha = 0.0f;
  // Being invisible is not enough: the area fills the screen, and while it blocked raycasts it
  // would take the touches meant for the slingshot handle.
  crossGroup.blocksRaycasts = false;
  return cross;
}

// The camera looks at the grid from the front (-z), far enough back for the
// grid's height and width.
CameraConfig RangeCamera(const Vector3& gridSize) {
  // The vertical field of view is taken as 60 degrees and the screen as 1080 x 1920 portrait. The
  // horizontal half angle follows from these, about 18 degrees, so width often decides the
  // distance. A change of the shot camera's field of view has to be matched here.
  const float halfFov = 30.0f * Mathf::Deg2Rad;
  const float aspect = 1080.0f / 1920.0f;
  const float halfHFov = std::atan(std::tan(halfFov) * aspect);
  // Factors above one half leave a margin around the grid, and half the depth is added so that the
  // front face fits too. For a grid 4 wide, 6 high and 2 deep, height asks for 3.72 / 0.577 = 6.44
  // and width for 2.2 / 0.325 = 6.77; the larger plus 1 puts the camera about 7.8 back.
  const float back =
      std::max(gridSize.y * 0.62f / std::tan(halfFov), gridSize.x * 0.55f / std::tan(halfHFov)) + gridSize.z * 0.5f;
  CameraConfig c = ShotRigOptions{}.camera;
  c.position = {0.0f, gridSize.y * 0.55f, -back};
  c.lookAt = {0.0f, gridSize.y * 0.42f, 0.0f};
  return c;
}

// The counter the start-up restoration hands a gun button: the bought guns
// count in the record, the normal ball never runs out, the others keep
// their own.
std::shared_ptr<ProjCounter> CounterFor(UIPowerUpShower& gun, DataToSave& record) {
  // For the four bought guns this is the record's own counter, shared and not copied, so writing
  // through the result changes the record.
  switch (gun.ProjType) {
    case ProjectileType::Explosive:
      return record.ExploGun;
    case ProjectileType::ShotGun:
      return record.ShotGun;
    case ProjectileType::MachineGun:
      return record.MachGun;
    case ProjectileType::Granade:
      return record.Granade;
    default:
      return gun.projCounter;
  }
}

}  // namespace

// Default weapon settings for a range. Fields not set here keep the defaults of ProjSets, and a
// caller may change any of them before Build copies them into the shooting manager.
ShootingRange::Options::Options() {
  normal.power = 1.5f;
  normal.radius = 0.3f;
  normal.assignPSX = AsingPhysics::Both;
  normal.ifBothPhysxEveryX = 1;
  explosive.power = 3.0f;
  explosive.radius = 0.6f;
  explosive.ifBothPhysxEveryX = 1;
  shotGun.power = 1.2f;
  shotGun.radius = 0.22f;
  machineGun.power = 1.0f;
  machineGun.radius = 0.2f;
  machineGun.assignPSX = AsingPhysics::OnlyFake;
  granade.power = 3.5f;
  granade.radius = 0.7f;
  granade.ifBothPhysxEveryX = 1;
}

// Returns the first button of that kind, or null when the HUD has none, so a caller must check
// before use.
UIPowerUpShower* ShootingRange::Gun(ProjectileType kind) const {
  for (UIPowerUpShower* g : guns)
    if (g->ProjType == kind) return g;
  return nullptr;
}

ShootingRange ShootingRange::Build(Scene& scene, const Options& o) {
  Runtime& rt = scene.runtime();
  ShootingRange r;
  r.layers = o.layers;
  r.layers.Apply(PhysicsWorld::Of(rt));
  // The database is required: it is dereferenced at once, and the sizes below are derived from it.
  const SOVoxelDatabaseIndexes& db = *o.database;
  const float vs = db.voxelSize;
  // Turns cells into world units: 20 x 30 x 20 cells of 0.2 make a grid of 4 x 6 x 4.
  const Vector3 gridSize = Vector3(db.VoxelGridSize) * vs;

  scene.BeginConstruction();
  const AudioRig audio = BuildAudioRig(scene, AudioConfig{}, false);

  // The grid centred across the ground and standing on it.
  VoxelStageOptions stageOptions;
  stageOptions.database = o.database;
  stageOptions.gridCenter = {0.0f, gridSize.y * 0.5f, 0.0f};
  stageOptions.lawnRadius = std::max(gridSize.x, gridSize.z) * 0.75f + 0.8f;
  stageOptions.sunAngles = {50.0f, -35.0f, 0.0f};
  stageOptions.layers = r.layers;
  const VoxelStage stage = BuildVoxelStage(scene, stageOptions);

  FlowRig flow = BuildFlowRig(scene, {false, nullptr, r.layers});

  ShotRigOptions shotOptions;
  shotOptions.camera = RangeCamera(gridSize);
  shotOptions.aimBasePosition = stageOptions.gridCenter;  // a box at the model
  shotOptions.trajectory.balls = o.trajectoryBalls;
  shotOptions.trajectory.InTime = o.inTime;
  // The lower limits keep small voxels from giving markers and balls too tiny to see. With voxels
  // of 0.1 the marker is 0.4 and the ball's radius 0.15; with voxels of 0.05 they would be 0.2 and
  // 0.075, and the limits raise them to 0.3 and 0.12.
  shotOptions.trajectory.markerSize = std::max(0.3f, vs * 4.0f);
  shotOptions.projectile.radius = std::max(0.12f, vs * 1.5f);
  // The trigger and the skins scale from the final radius, after its lower limit, so they keep
  // their proportion to the ball.
  shotOptions.projectile.triggerRadius = shotOptions.projectile.radius * 2.0f;
  shotOptions.projectile.skins = detail::MakeProjectileSkins(rt, o.looks, shotOptions.projectile.radius * 2.6f);
  shotOptions.planeDistance = o.planeDistance;
  shotOptions.multiplyer = o.multiplyer;
  shotOptions.layers = r.layers;
  ShotRig shot = BuildShotRig(scene, shotOptions);

  const HudRig hud = BuildHudRig(scene);
  hud.hud.fade->gameObject().SetActive(false);  // no game loop fades the range in: it opens at once
  // The shot rig exists before the HUD, so the slingshot can only be joined to it here, once the
  // canvas and the handle are there.
  AttachSlingshot(scene, shot, shotOptions, *hud.canvas, *hud.hud.aim);
  r.cross = &BuildCrossAim(scene, hud.canvas->transform(), shot, vs);

  WireRigs(flow, stage, shot, hud.hud);
  // A range is for trying things out: it keeps its own record and never
  // writes over the player's progress.
  flow.saveLoad->SaveableDataKey = "ShootingRange";

  ShootingManager& sm = *shot.shooting;
  *sm.NormalSet = o.normal;
  *sm.ExploSet = o.explosive;
  *sm.ShotGunSet = o.shotGun;
  *sm.MachGunSet = o.machineGun;
  *sm.GranadeSet = o.granade;
  // The copies above replace whole records, their kind included, so the kinds must be set after
  // them. An option record carrying the wrong kind thus does no harm. The last two weapons have no
  // options and only receive their kind.
  sm.NormalSet->ProjType = ProjectileType::Normal;
  sm.ExploSet->ProjType = ProjectileType::Explosive;
  sm.ShotGunSet->ProjType = ProjectileType::ShotGun;
  sm.MachGunSet->ProjType = ProjectileType::MachineGun;
  sm.GranadeSet->ProjType = ProjectileType::Granade;
  sm.GoTrouhtSet->ProjType = ProjectileType::GoTrouht;
  sm.LaserBeamSet->ProjType = ProjectileType::LaserBeam;
  sm.CurrentAnimalType = o.skin;
  sm.ParticleHitEffect = detail::MakeHitEffectTemplate();

  r.sound = audio.sound;
  r.camera = shot.camera;
  r.shaker = shot.shaker;
  r.constructor = stage.constructor;
  r.destroyManager = stage.destroyManager;
  r.saveLoad = flow.saveLoad;
  r.levelManager = flow.levelManager;
  r.ui = hud.hud.ui;
  r.shooting = shot.shooting;
  r.trajectory = shot.trajectory;
  r.aim = hud.hud.aim;
  r.uiCamera = shot.uiCamera;
  r.canvas = hud.canvas;
  r.aimBase = shot.aimBase;
  r.guns = hud.hud.guns;
  r.buyAmmo = hud.hud.buyAmmo;

  // Counters as the start-up restoration hands them out.
  DataToSave& record = *flow.saveLoad->LastSavedData;
  // A kind with no button in the HUD, or with no counter, is skipped. An entry of ShotGun with 5
  // shots activates the record's shotgun counter and sets it to 5.
  for (const auto& [kind, shots] : o.ownedGuns) {
    UIPowerUpShower* g = r.Gun(kind);
    std::shared_ptr<ProjCounter> counter = g ? CounterFor(*g, record) : nullptr;
    if (!counter) continue;
    counter->Activated = true;
    counter->Count = shots;
  }
  std::vector<RangeDriver::GunSetup> gunSetups;
  // This pass runs after the owned guns and has the last word: a Normal entry with 5 shots still
  // ends at -1, and a level gun listed as owned is switched off again, though its count stays.
  for (UIPowerUpShower* g : r.guns) {
    std::shared_ptr<ProjCounter> counter = CounterFor(*g, record);
    if (g->ProjType == ProjectileType::Normal) {
      counter->Activated = true;
      counter->Count = -1;  // the normal ball never runs out
    } else if (IsLevelGun(g->ProjType)) {
      counter->Activated = false;  // no level of the range hands out its gun
    }
    // The counter is not assigned to the button here; the driver receives button, counter and
    // settings together.
    gunSetups.push_back({g, counter, g->Settings});
  }

  SceneObject& driverObject = scene.CreateObject("RangeDriver");
  r.driver = &driverObject.AddComponent<RangeDriver>();
  r.driver->constructor = r.constructor;
  r.driver->destroyManager = r.destroyManager;
  r.driver->levelManager = r.levelManager;
  r.driver->shooting = r.shooting;
  r.driver->ui = r.ui;
  r.driver->aim = r.aim;
  r.driver->normalGun = r.Gun(ProjectileType::Normal);
  r.driver->aimBase = r.aimBase;
  r.driver->level = o.level;
  r.driver->runShotCycles = o.runShotCycles;
  r.driver->voxelSize = vs;
  // The cross is built either way and reachable through the range, but the driver is given it only
  // when aiming by timing was asked for.
  if (o.crossAim) r.driver->cross = r.cross;
  r.driver->guns = std::move(gunSetups);

  scene.EndConstruction();
  return r;
}

}  // namespace kestrabo
