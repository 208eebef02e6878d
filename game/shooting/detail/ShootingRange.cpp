/*
 * Assembles a playable shooting range in a scene: scenery, camera, sound, voxel pool, managers,
 * trajectory, interface and guns. Build creates the components first and then connects them by
 * pointers, since many refer to each other. After that it fills the ammunition counters from the
 * options, pairs each gun button with its counter and shot settings, and gives the pairs to the
 * RangeDriver. The helpers before it prepare sound pools, skins and templates, whose build
 * callbacks receive the root object to fill. The returned ShootingRange points at components that
 * live in the scene.
 */
#include "game/common/GunKinds.h"
#include "game/shooting/detail/ShootingRange.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/audio/AudioSourceController.h"
#include "game/audio/SoundManager.h"
#include "game/destruction/DestroyManager.h"
#include "game/destruction/FloatingBonusText.h"
#include "game/destruction/FloodFill3d.h"
#include "game/destruction/GroundCollider.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/UIButtonWithPrice.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/hud/detail/GunButtonBuilder.h"
#include "game/hud/detail/UiBuild.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/CameraShake.h"
#include "game/shooting/CrossMover.h"
#include "game/shooting/InterfaceCamera.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "game/shooting/detail/ProjectileTemplate.h"
#include "game/shooting/detail/RangeDriver.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "game/voxels/VoxelTemplate.h"

namespace kestrabo::detail {

using namespace engine;

namespace {

// MakeSkins casts the index in this list to AnimalType, so the order has to follow that enum. The
// names are also keys for the models and sound groups; a changed spelling finds neither.
constexpr const char* kAnimalNames[9] = {"Cow",     "Cat",    "Donkey", "Elephant", "Hog",
                                         "Ostrich", "Rabbit", "Seal",   "Sheep"};

// Without an audio system the pool comes back with no clips added, so the range can also be built
// in a silent run.
SoundFX PoolFrom(Runtime& rt, const std::string& group) {
  SoundFX fx;
  if (rt.hasAudio()) fx.myAudios = rt.audio().bank().Clips(group);
  return fx;
}

// The effect pools of the sound manager from the sound bank's "fx" groups.
void FillSoundPools(Runtime& rt, SoundManager& sm) {
  struct Pool {
    SoundFX SoundManager::*field;
    const char* name;
  };
  // Each row ties a SoundManager member to its group in the sound bank; the first one loads
  // "fx.TapToAim". The strings are lookup keys, so their spelling has to match the bank even where
  // it looks odd.
  const Pool pools[] = {
      {&SoundManager::TapToAim, "TapToAim"},           {&SoundManager::TapToAimMissed, "TapToAimMissed"},
      {&SoundManager::BallFalling, "BallFalling"},     {&SoundManager::BallHittingWall, "BallHittingWall"},
      {&SoundManager::BreakingSound, "BreakingSound"}, {&SoundManager::RumblingSound, "RumblingSound"},
      {&SoundManager::ItemBuying, "ItemBuying"},       {&SoundManager::Fireworks, "Fireworks"},
      {&SoundManager::IconClicking, "IconClicking"},   {&SoundManager::MovingPanelSOund, "MovingPanelSOund"},
      {&SoundManager::WinningSound, "WinningSound"},   {&SoundManager::LoosingSound, "LoosingSound"},
      {&SoundManager::BuyingAmmo, "BuyingAmmo"},       {&SoundManager::NoAmmo, "NoAmmo"},
      {&SoundManager::GetMoney, "GetMoney"},           {&SoundManager::GetStar, "GetStar"},
  };
  for (const Pool& p : pools) sm.*p.field = PoolFrom(rt, std::string("fx.") + p.name);
}

engine::Template MakeSoundPlayerTemplate() {
  engine::Template t;
  t.name = "SoundPlayer";
  t.build = [](SceneObject& root) {
    // The source is added before the controller because the controller is given its address.
    auto& source = root.AddComponent<AudioSource>();
    root.AddComponent<AudioSourceController>().myAudioSource = &source;
  };
  return t;
}

// A soft ring with a dot: the target marker's face.
std::shared_ptr<Texture> MakeMarkerTexture() {
  constexpr int n = 64;
  auto tex = std::make_shared<Texture>(n, n, Color::Clear());
  tex->name = "TargetMarker";
  tex->filterMode = Texture::FilterMode::Bilinear;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Distance of the pixel's centre from the middle, as a fraction of half the width. Pixel
      // (58, 32) lies 26.5 across and 0.5 up, about 0.83, and falls in the ring; pixel (32, 32)
      // gives about 0.02 and falls in the dot.
      const float r = std::hypot(x + 0.5f - n * 0.5f, y + 0.5f - n * 0.5f) / (n * 0.5f);
      float a = 0.0f;
      if (r > 0.72f && r < 0.95f) a = 1.0f;
      if (r < 0.22f) a = 1.0f;
      // Clear pixels keep the marker's red and differ only in alpha, so bilinear filtering does
      // not mix a dark fringe into the edges.
      tex->SetPixel(x, y, Color(1.0f, 0.25f, 0.2f, a));
    }
  tex->Apply();
  return tex;
}

// Returns one skin per animal even when looks is null or has no model of that name; such a skin
// gets no mesh here but still gets its material and sounds. The nine skins share one material
// object, so a change to it shows on all of them.
std::vector<ProjectileSkin> MakeSkins(Runtime& rt, const ModelDatabase* looks, float size) {
  std::vector<ProjectileSkin> skins;
  auto plain = std::make_shared<Material>();
  plain->name = "Skin";
  for (int i = 0; i < 9; ++i) {
    ProjectileSkin skin;
    skin.animal = static_cast<AnimalType>(i);
    const std::string name = kAnimalNames[i];
    if (looks)
      if (const SmallVoxelModel* model = looks->FindSkin(name)) skin.mesh = MakeSkinMesh(model->model, size);
    skin.material = plain;
    skin.IdleSound = PoolFrom(rt, "animal." + name + ".RepeatingIdle");
    skin.ShootSound = PoolFrom(rt, "animal." + name + ".Shoot");
    skin.HitSound = PoolFrom(rt, "animal." + name + ".Hit");
    skins.push_back(std::move(skin));
  }
  return skins;
}

// A 3D label that hangs where the cross aim landed and goes away by itself.
engine::Template MakeAimLabelTemplate(const char* name, std::string text, Color color) {
  engine::Template t;
  t.name = name;
  // Text and colour are captured by value because the callback outlives this function's
  // parameters.
  t.build = [text = std::move(text), color](SceneObject& root) {
    auto& label = root.AddComponent<TextMesh>();
    label.text = text;
    label.color = color;
    label.characterSize = 0.25f;
    // The removal is scheduled as the label is built, so whoever spawns it has nothing to clean
    // up.
    root.scene().Destroy(root, 1.5f);
  };
  return t;
}

}  // namespace

// Starting values for the five adjustable shot kinds; a field not set here keeps the default of
// its settings type. Build copies them into the ShootingManager and sets ProjType afterwards, so a
// kind entered in these options has no effect.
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

// Returns the first button of that kind, or null if the range has none, so callers have to be
// ready for null.
UIPowerUpShower* ShootingRange::Gun(ProjectileType kind) const {
  for (UIPowerUpShower* g : guns)
    if (g->ProjType == kind) return g;
  return nullptr;
}

// The options need a database, which is dereferenced right away, while looks may be null. Sections
// depend on earlier ones: the grid size places the camera and the voxel pool, and the wiring near
// the end needs the components made before it.
ShootingRange ShootingRange::Build(Scene& scene, const Options& o) {
  Runtime& rt = scene.runtime();
  PhysicsWorld& world = PhysicsWorld::Of(rt);
  ShootingRange r;
  r.layers = o.layers;
  // The same layer numbers are used here, for the ground, for the aim ray and for the projectile
  // mask, so a custom set in the options stays consistent across the range.
  r.layers.Apply(world);
  const SOVoxelDatabaseIndexes& db = *o.database;
  const float vs = db.voxelSize;
  // Voxel counts times voxel edge: a grid of 20 x 30 x 20 with voxels of 0.1 measures 2 x 3 x 2
  // units. The examples below use this grid.
  const Vector3 gridSize = Vector3(db.VoxelGridSize) * vs;

  // EndConstruction follows the last assignment in this function. New objects and their wiring
  // belong between the two calls.
  scene.BeginConstruction();

  // Light and ground.
  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetRotation(QuaternionFromEuler({50.0f, -35.0f, 0.0f}));
  sun.AddComponent<Light>();
  SceneObject& ground = scene.CreateObject("Ground");
  ground.SetLayer(r.layers.Ground);
  // The box is 1 high, so a centre at -0.5 puts its top at y = 0, where the grid's underside
  // rests.
  ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
  ground.AddComponent<GroundCollider>();
  SceneObject& lawn = scene.CreateObject("Lawn");
  auto& lawnRenderer = lawn.AddComponent<MeshRenderer>();
  lawnRenderer.mesh = Mesh::CreateDisc(std::max(gridSize.x, gridSize.z) * 0.75f + 0.8f, 0.4f, 96);
  lawnRenderer.material = std::make_shared<Material>(Color(0.52f, 0.8f, 0.36f, 1.0f));

  // The camera looks at the grid from the front (-z), far enough back for the
  // grid's height and width; it is shaken inside its rig.
  const float halfFov = 30.0f * Mathf::Deg2Rad;
  const float aspect = 1080.0f / 1920.0f;
  // The horizontal half angle follows from the vertical one through the tangents, not by scaling
  // the angle: tan 30 is 0.577, times 0.5625 gives 0.325, or about 18 degrees.
  const float halfHFov = std::atan(std::tan(halfFov) * aspect);
  // Takes the larger of the distances that height and width ask for, then adds half the depth so
  // that the distance counts from the grid's front face. For 2 x 3 x 2 the height needs 1.86 /
  // 0.577 = 3.22 and the width 1.1 / 0.325 = 3.39, so the camera stands about 4.39 back.
  const float back =
      std::max(gridSize.y * 0.62f / std::tan(halfFov), gridSize.x * 0.55f / std::tan(halfHFov)) + gridSize.z * 0.5f;
  const Vector3 lookAt(0.0f, gridSize.y * 0.42f, 0.0f);
  SceneObject& rig = scene.CreateObject("CameraRig");
  // Standing at 0.55 of the height and looking at 0.42 tilts the view slightly down; for a height
  // of 3 that is 1.65 against 1.26.
  rig.transform().SetPosition({0.0f, gridSize.y * 0.55f, -back});
  rig.transform().SetRotation(LookRotation(lookAt - rig.transform().position()));
  SceneObject& cameraObject = scene.CreateObject("Main Camera", &rig.transform());
  r.camera = &cameraObject.AddComponent<Camera>();
  r.shaker = &cameraObject.AddComponent<CameraShake>();
  r.shaker->camTransform = &cameraObject.transform();
  Transform& cameraT = cameraObject.transform();

  // Sound.
  SceneObject& soundObject = scene.CreateObject("SoundManager");
  r.sound = &soundObject.AddComponent<SoundManager>();
  r.sound->AudioSourcePrefab = MakeSoundPlayerTemplate();
  FillSoundPools(rt, *r.sound);

  // The voxel pool, with the grid centred across the ground and standing on it.
  SceneObject& anchor = scene.CreateObject("CreatedInBBox");
  // Half the grid's height above the ground, so the lowest voxel layer starts at y = 0.
  anchor.transform().SetPosition({0.0f, gridSize.y * 0.5f, 0.0f});
  auto& anchorBox = anchor.AddComponent<BoxCollider>();
  anchorBox.SetSize(gridSize);
  // The box only tells the constructor where the grid goes. Enabled, it would be a solid block
  // around the whole model.
  anchorBox.SetEnabled(false);
  SceneObject& gridParent = scene.CreateObject("VoxelsGrid");
  SceneObject& modelParent = scene.CreateObject("ModelVoxels");
  SceneObject& fakeParent = scene.CreateObject("FakeDynamics");
  SceneObject& dynamicParent = scene.CreateObject("Dynamics");
  r.constructor = &scene.CreateObject("ObjectConstructor").AddComponent<ObjectConstructor>();
  r.constructor->voxelDatabase = o.database;
  r.constructor->CreatedInBBox = &anchorBox;
  r.constructor->BoxPrefab = MakeVoxelTemplate(Mesh::CreateCube(1.0f));
  r.constructor->VoxelsGridParent = &gridParent.transform();
  r.constructor->ModelVoxelsParent = &modelParent.transform();
  // Three separate material objects, Voxel0 to Voxel2, so that each variation can be changed
  // without touching the others.
  for (int i = 0; i < 3; ++i) {
    auto m = std::make_shared<Material>();
    m->name = "Voxel" + std::to_string(i);
    m->voxelEdges = true;
    r.constructor->MaterialVariationsList.push_back(m);
  }

  // Progress, level and interface managers.
  r.saveLoad = &scene.CreateObject("SaveLoadManager").AddComponent<SaveLoadManager>();
  r.levelManager = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
  r.ui = &scene.CreateObject("UIManager").AddComponent<UIManager>();
  r.shooting = &scene.CreateObject("ShootingManager").AddComponent<ShootingManager>();

  SceneObject& destroyObject = scene.CreateObject("DestroyManager");
  r.destroyManager = &destroyObject.AddComponent<DestroyManager>();
  r.destroyManager->myCamera = r.camera;
  r.destroyManager->TextObject = MakeBonusTextTemplate();
  r.destroyManager->CameraShaker = r.shaker;
  r.destroyManager->saveLoadMgr = r.saveLoad;
  r.destroyManager->ObjConstructor = r.constructor;
  r.destroyManager->FakeDynamicsParent = &fakeParent.transform();
  r.destroyManager->DynamicParent = &dynamicParent.transform();
  auto& floodFill = destroyObject.AddComponent<FloodFill3d>();
  floodFill.mySaveLoadMgr = r.saveLoad;
  floodFill.myCamera = r.camera;
  // Uses the same bonus text template as the destroy manager, so it has to come after that one is
  // assigned.
  floodFill.TextObject = r.destroyManager->TextObject;
  floodFill.OConstructor = r.constructor;

  // The aim base: a box at the model.
  SceneObject& bounds = scene.CreateObject("ObjectExtendBounds");
  // The rotation stays at identity, so forward is +z, away from the camera. UIDrag subtracts its
  // ZOffset along forward, which moves the aim base towards the player.
  bounds.transform().SetPosition(anchor.transform().position());
  bounds.AddComponent<BoxCollider>().SetEnabled(false);  // only its place and facing count
  r.aimBase = &bounds.transform();

  // The trajectory: balls, the aim point, the marker and the projectile.
  SceneObject& trajectoryObject = scene.CreateObject("BallTrajectory");
  r.trajectory = &trajectoryObject.AddComponent<BallTrajectory>();
  SceneObject& parking = scene.CreateObject("TrajectoryParking");
  // Given to the trajectory as its ResetPosition. At 50 units below the ground, whatever is parked
  // there is out of the camera's sight.
  parking.transform().SetPosition({0.0f, -50.0f, 0.0f});
  SceneObject& aimPoint = scene.CreateObject("AimPoint");
  auto ballMesh = Mesh::CreateSphere(0.5f, 8, 12);
  auto ballMaterial = std::make_shared<Material>(Color(1.0f, 1.0f, 1.0f, 1.0f));
  ballMaterial->unlit = true;
  // A setting of 0, 1 or less still gives two balls. They share one mesh and one material, so
  // recolouring that material recolours the whole row.
  for (int i = 0; i < std::max(2, o.trajectoryBalls); ++i) {
    SceneObject& ball = scene.CreateObject("TrajectoryBall");
    auto& renderer = ball.AddComponent<MeshRenderer>();
    renderer.mesh = ballMesh;
    renderer.material = ballMaterial;
    renderer.castShadows = false;
    r.trajectory->TrajectoryBallList.push_back(&ball.transform());
  }
  SceneObject& marker = scene.CreateObject("TargetMarker");
  // The face is a child because UIDrag overwrites the rotation and scale of the marker itself. The
  // size and turn set here are kept on a separate transform and survive that.
  SceneObject& markerFace = scene.CreateObject("Face", &marker.transform());
  markerFace.transform().SetLocalRotation(QuaternionFromEuler({0.0f, 180.0f, 0.0f}));  // the quad faces +z
  // Four voxels wide but at least 0.3, so the marker stays readable on fine grids: voxels of 0.1
  // give 0.4, voxels of 0.05 would give 0.2 and are raised to 0.3.
  markerFace.transform().SetLocalScale(Vector3(std::max(0.3f, vs * 4.0f)));
  auto& markerRenderer = markerFace.AddComponent<MeshRenderer>();
  markerRenderer.mesh = Mesh::CreateQuad(1.0f);
  auto markerMaterial = std::make_shared<Material>();
  markerMaterial->mainTexture = MakeMarkerTexture();
  markerMaterial->unlit = true;
  markerMaterial->transparent = true;
  markerRenderer.material = markerMaterial;
  markerRenderer.castShadows = false;

  ProjectileTemplateOptions projectile;
  // One and a half voxels, with a floor of 0.12. Voxels of 0.1 give a radius of 0.15, hence a
  // trigger radius of 0.3 and a skin size of 0.39; voxels of 0.05 would give 0.075 and get 0.12.
  projectile.radius = std::max(0.12f, vs * 1.5f);
  projectile.triggerRadius = projectile.radius * 2.0f;
  projectile.voxelLayerMask = r.layers.VoxelMask();
  projectile.skins = MakeSkins(rt, o.looks, projectile.radius * 2.6f);
  projectile.hitEffect = MakeHitEffectTemplate();

  r.trajectory->mainCameraTranf = &cameraT;
  r.trajectory->ResetPosition = &parking.transform();
  r.trajectory->destroyManager = r.destroyManager;
  // The options are moved into the template, so every projectile field has to be set before this
  // line.
  r.trajectory->Projectile = MakeProjectileTemplate(std::move(projectile));
  r.trajectory->To = &aimPoint.transform();
  r.trajectory->InTime = o.inTime;
  r.trajectory->Target = &marker.transform();

  // The interface: canvas, interface camera, aim panel with the slingshot.
  SceneObject& canvasObject = scene.CreateObject("HUD");
  canvasObject.AddComponent<RectTransform>();
  r.canvas = &canvasObject.AddComponent<Canvas>();
  Transform* hud = &canvasObject.transform();
  SceneObject& uiCameraObject = scene.CreateObject("UICamera");
  r.uiCamera = &uiCameraObject.AddComponent<InterfaceCamera>();
  r.uiCamera->canvas = r.canvas;
  r.uiCamera->sceneCamera = r.camera;
  r.uiCamera->planeDistance = o.planeDistance;
  r.trajectory->UICamera = &uiCameraObject.transform();

  RectTransform& aimPanel = UiFill(scene, "AimPanel", hud);
  // The whole screen takes the dragging finger, so the handle follows it anywhere.
  UiImage(aimPanel, Color::Clear(), 0.0f, {}, true);
  aimPanel.transform().SetLocalScale(Vector3(0.0f));  // shown before each shot
  RectTransform& slingshot = UiRect(scene, "SlingshotAnchor", &aimPanel.transform(), {0.5f, 0.0f}, {0.5f, 0.0f},
                                    {0.5f, 0.5f}, {0.0f, 430.0f}, {230.0f, 230.0f});
  UiImage(slingshot, Color(1.0f, 1.0f, 1.0f, 0.35f), 115.0f, "circle");
  // The handle is a child of the slingshot and centred on it. UIDrag measures the pull from that
  // parent, so an untouched handle means no pull and an aim at the aim base itself.
  RectTransform& handle = UiRect(scene, "SlingshotHandle", &slingshot.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {0.5f, 0.5f}, {0.0f, 0.0f}, {170.0f, 170.0f});
  UiImage(handle, Color(1.0f, 0.55f, 0.25f, 1.0f), 85.0f, "circle", true);
  RectTransform& handleIcon =
      UiRect(scene, "Icon", &handle.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  UiImage(handleIcon, Color::White(), 0.0f, "icon:crosshairs");
  r.aim = &handle.gameObject().AddComponent<UIDrag>();
  r.aim->myShootingManager = r.shooting;
  r.aim->mainCamera = &cameraT;
  r.aim->UICamera = &uiCameraObject.transform();
  r.aim->myUIManager = r.ui;
  // The aim ray meets Static voxels only and passes through the ground and loose pieces. SkyMask
  // is not set here, and at its default of zero UIDrag skips the second ray.
  r.aim->RaycastMask = LayerBit(r.layers.Static);
  r.aim->ObjectExtendBounds = bounds.GetComponent<BoxCollider>();
  r.aim->ParentGo = &slingshot.transform();
  r.aim->multiplyer = o.multiplyer;

  // Gun buttons, one slot per weapon: a bought gun, its lent partner and its
  // level gun never show at once. The buy button sits at the bottom left.
  for (ProjectileType k : kGunButtonKinds) {
    // Slots stack upwards 185 apart: slot 0 sits at 260, slot 1 at 445 and slot 2 at 630.
    UIPowerUpShower& gun = BuildGunButton(scene, *hud, k, {-40.0f, 260.0f + 185.0f * float(WeaponSlot(k))});
    r.guns.push_back(&gun);
  }
  r.buyAmmo = &BuildBuyAmmoButton(scene, *hud, {40.0f, 260.0f});

  // The cross aim: the whole screen takes the taps; the cross sweeps in a
  // frame over the model.
  RectTransform& crossArea = UiFill(scene, "CrossAim", hud);
  UiImage(crossArea, Color::Clear(), 0.0f, {}, true);
  auto& crossGroup = crossArea.gameObject().AddComponent<CanvasGroup>();
  RectTransform& frame = UiRect(scene, "CrossFrame", &crossArea.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.0f, 180.0f}, {820.0f, 900.0f});
  UiImage(frame, Color(1.0f, 1.0f, 1.0f, 0.12f), 40.0f);
  RectTransform& crossMark = UiRect(scene, "Cross", &frame.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0.0f, 0.0f}, {150.0f, 150.0f});
  UiImage(crossMark, Color(1.0f, 0.25f, 0.2f, 1.0f), 0.0f, "icon:crosshairs");
  r.cross = &crossArea.gameObject().AddComponent<CrossMover>();
  r.cross->myCanvasGroup = &crossGroup;
  r.cross->AimTransform = &crossMark;
  r.cross->myInsideRectT = &frame;
  r.cross->mainCamera = &cameraT;
  r.cross->UICamera = &uiCameraObject.transform();
  r.cross->RaycastRadius = vs * 0.5f;
  r.cross->HitCrossPrefab = MakeAimLabelTemplate("HitCross", "X", Color(1.0f, 0.2f, 0.15f, 1.0f));
  r.cross->MissTextPrefab = MakeAimLabelTemplate("MissText", "MISS", Color::White());
  // The cross starts hidden. Its clear image covers the whole screen, so without switching off
  // blocksRaycasts it would take the touches meant for the slingshot and the gun buttons even
  // while it can't be seen.
  crossGroup.alpha = 0.0f;
  crossGroup.blocksRaycasts = false;

  // Wiring.
  r.saveLoad->ShotMgr = r.shooting;
  r.saveLoad->myUIManager = r.ui;
  r.saveLoad->myLvlMgr = r.levelManager;
  r.saveLoad->objectCreator = r.constructor;
  // This copies the list of buttons, so it has to run after the loop that fills it; a gun added to
  // r.guns later would not reach the save manager.
  r.saveLoad->AllGunsTypes = r.guns;
  // A range is for trying things out: it keeps its own record and never
  // writes over the player's progress.
  r.saveLoad->SaveableDataKey = "ShootingRange";

  r.levelManager->ObjectCreator = r.constructor;
  r.levelManager->saveLoadManager = r.saveLoad;
  r.levelManager->destroyManager = r.destroyManager;

  r.ui->myLevelMAnager = r.levelManager;
  r.ui->BuyNewAmmoButton = r.buyAmmo;
  r.ui->mySaveLoadmgr = r.saveLoad;
  r.ui->AimPanel = &aimPanel.transform();

  // The option values are written into the settings objects the manager already has, and the
  // pointers stay the same. The gun setups below share those objects, so a later change to one
  // reaches both the manager and the driver.
  ShootingManager& sm = *r.shooting;
  *sm.NormalSet = o.normal;
  *sm.ExploSet = o.explosive;
  *sm.ShotGunSet = o.shotGun;
  *sm.MachGunSet = o.machineGun;
  *sm.GranadeSet = o.granade;
  // The kinds are set after the copies because each copy overwrites the whole settings object. The
  // last two have no entry in the options and receive just their kind.
  sm.NormalSet->ProjType = ProjectileType::Normal;
  sm.ExploSet->ProjType = ProjectileType::Explosive;
  sm.ShotGunSet->ProjType = ProjectileType::ShotGun;
  sm.MachGunSet->ProjType = ProjectileType::MachineGun;
  sm.GranadeSet->ProjType = ProjectileType::Granade;
  sm.GoTrouhtSet->ProjType = ProjectileType::GoTrouht;
  sm.LaserBeamSet->ProjType = ProjectileType::LaserBeam;
  sm.myLevelManager = r.levelManager;
  sm.CurrentAnimalType = o.skin;
  sm.mysaveLoadMgr = r.saveLoad;
  // The aim is stored under two names here and once more in the destroy manager; all three fields
  // have to point at the same UIDrag.
  sm.AimManager = r.aim;
  sm.ballTrajectory = r.trajectory;
  sm.myUIAimSystem = r.aim;
  sm.objectConstructor = r.constructor;
  sm.destroyManager = r.destroyManager;
  sm.myUIMAnager = r.ui;
  sm.myCameraShaker = r.shaker;
  sm.ParticleHitEffect = MakeHitEffectTemplate();
  r.destroyManager->AimController = r.aim;

  // Counters and settings as the start-up restoration hands them out.
  DataToSave& record = *r.saveLoad->LastSavedData;
  // Gives out the guns listed in the options. An entry of ShotGun with 5 shots activates the
  // record's shotgun counter and sets its Count to 5. If a kind is listed twice, the later entry
  // wins.
  for (const auto& [kind, shots] : o.ownedGuns) {
    std::shared_ptr<ProjCounter> counter;
    switch (kind) {
      case ProjectileType::Explosive:
        counter = record.ExploGun;
        break;
      case ProjectileType::ShotGun:
        counter = record.ShotGun;
        break;
      case ProjectileType::MachineGun:
        counter = record.MachGun;
        break;
      case ProjectileType::Granade:
        counter = record.Granade;
        break;
      default:
        // Kinds without a counter in the record, such as the lent and level guns, keep their shots
        // on their button. With no button either, counter stays null and the entry is skipped
        // below.
        if (UIPowerUpShower* g = r.Gun(kind)) counter = g->projCounter;
        break;
    }
    if (!counter) continue;
    counter->Activated = true;
    counter->Count = shots;
  }
  std::vector<RangeDriver::GunSetup> gunSetups;
  for (UIPowerUpShower* g : r.guns) {
    // Starts with the button's own counter. The four bought guns swap it for the one in the
    // record; the other kinds keep it.
    std::shared_ptr<ProjCounter> counter = g->projCounter;
    std::shared_ptr<ProjSets> settings;
    switch (g->ProjType) {
      case ProjectileType::Normal:
        // Runs after the owned guns were handed out, so a shot count given for the normal ball in
        // the options is replaced here.
        counter->Activated = true;
        counter->Count = -1;  // the normal ball never runs out
        settings = sm.NormalSet;
        break;
      case ProjectileType::Explosive:
        counter = record.ExploGun;
        settings = sm.ExploSet;
        break;
      case ProjectileType::ShotGun:
        counter = record.ShotGun;
        settings = sm.ShotGunSet;
        break;
      case ProjectileType::MachineGun:
        counter = record.MachGun;
        settings = sm.MachGunSet;
        break;
      case ProjectileType::Granade:
        counter = record.Granade;
        settings = sm.GranadeSet;
        break;
      // The lent and level versions share the bought gun's settings object but not its counter:
      // tuning the explosive shot changes all three, while their ammunition is counted apart.
      case ProjectileType::ExplosiveTMP:
      case ProjectileType::ExplosiveMain:
        settings = sm.ExploSet;
        break;
      case ProjectileType::ShotGunTMP:
      case ProjectileType::ShotGunMain:
        settings = sm.ShotGunSet;
        break;
      case ProjectileType::MachineGunTMP:
      case ProjectileType::MachineGunMain:
        settings = sm.MachGunSet;
        break;
      case ProjectileType::GranadeTMP:
      case ProjectileType::GranadeMain:
        settings = sm.GranadeSet;
        break;
      // A kind not listed above goes to the driver with null settings.
      default:
        break;
    }
    gunSetups.push_back({g, counter, settings});
    // Tapping a gun that is available takes it in hand.
    ShootingManager* shooting = r.shooting;
    // The lambda copies two pointers to scene components. Capturing r or the loop variable by
    // reference would leave it dangling, as both are gone by the time of a tap.
    g->GetComponent<Button>()->AddListener([shooting, g] {
      // Activated is read at the tap, not now, so a gun that becomes available later works without
      // a new listener.
      if (g->projCounter->Activated) shooting->SwitchGun(g);
    });
  }

  SceneObject& driverObject = scene.CreateObject("RangeDriver");
  r.driver = &driverObject.AddComponent<RangeDriver>();
  r.driver->constructor = r.constructor;
  r.driver->destroyManager = r.destroyManager;
  r.driver->levelManager = r.levelManager;
  r.driver->shooting = r.shooting;
  r.driver->ui = r.ui;
  r.driver->aim = r.aim;
  // Null if no button of the Normal kind was built.
  r.driver->normalGun = r.Gun(ProjectileType::Normal);
  r.driver->aimBase = r.aimBase;
  r.driver->level = o.level;
  r.driver->runShotCycles = o.runShotCycles;
  r.driver->voxelSize = vs;
  // The cross is built in either case, but the driver learns of it only when the options ask for
  // the cross aim.
  if (o.crossAim) r.driver->cross = r.cross;
  // Moved, not copied, so gunSetups must not be used after this line.
  r.driver->guns = std::move(gunSetups);

  scene.EndConstruction();
  return r;
}

}  // namespace kestrabo::detail
