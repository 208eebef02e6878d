#include "game/scene/KestraboScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioSceneBuilder.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/config/GameConfig.h"
#include "game/destruction/DestroyManager.h"
#include "game/destruction/Dynamit.h"
#include "game/destruction/FloatingBonusText.h"
#include "game/destruction/FloodFill3d.h"
#include "game/destruction/GroundCollider.h"
#include "game/destruction/KillByTrigger.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameDifficultyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/HitWallManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingScene.h"
#include "game/flow/SceneNames.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/scene/ModelViewer.h"
#include "game/scene/PlayScreenOpener.h"
#include "game/scene/RunTally.h"
#include "game/scene/detail/SceneTemplates.h"
#include "game/shooting/AutoRotator.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/CameraShake.h"
#include "game/shooting/InterfaceCamera.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/SwipeToRotate.h"
#include "game/shooting/UIDrag.h"
#include "game/shooting/detail/ProjectileTemplate.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "game/voxels/VoxelTemplate.h"

namespace kestrabo {

using namespace engine;

namespace {

void CopyGun(ProjSets& to, const GunConfig& from, ProjectileType kind) {
  to.ProjType = kind;
  to.power = from.power;
  to.radius = from.radius;
  to.upwardsModifier = from.upwardsModifier;
  to.forceMode = from.forceMode;
  to.assignPSX = from.assignPSX;
  to.ifBothPhysxEveryX = from.ifBothPhysxEveryX;
  to.shootTime = from.shootTime;
  to.isTimeBased = from.isTimeBased;
  to.TopDown = from.TopDown;
  to.AimSpeed = from.AimSpeed;
}

void CopyCounter(ProjCounter& to, const GunCounterConfig& from) {
  to.Activated = from.Activated;
  to.Count = from.Count;
  to.RemainTimeNorm = from.RemainTimeNorm;
}

// What a new player starts with; the stored record replaces it at load.
void ApplyProgress(DataToSave& record, const ProgressConfig& p) {
  record.Money = p.Money;
  record.PowerLevel = p.PowerLevel;
  record.SizeLevel = p.SizeLevel;
  record.IdleCashLevel = p.IdleCashLevel;
  record.CurrentSkin = p.CurrentSkin;
  record.CollectedSkins = p.CollectedSkins;
  if (record.ExploGun) CopyCounter(*record.ExploGun, p.ExploGun);
  if (record.ShotGun) CopyCounter(*record.ShotGun, p.ShotGun);
  if (record.MachGun) CopyCounter(*record.MachGun, p.MachGun);
  if (record.Granade) CopyCounter(*record.Granade, p.Granade);
}

}  // namespace

UIPowerUpShower* KestraboScene::Gun(ProjectileType kind) const {
  for (UIPowerUpShower* g : guns)
    if (g->ProjType == kind) return g;
  return nullptr;
}

void KestraboScene::Register(Runtime& runtime, Resources resources, std::function<void(const KestraboScene&)> built) {
  runtime.sceneManager().Register(kLoadingSceneName, [](Scene& scene) { BuildLoadingScene(scene, kGameSceneName); });
  runtime.sceneManager().Register(kGameSceneName, [resources, built](Scene& scene) {
    KestraboScene s = Build(scene, resources);
    if (built) built(s);
  });
}

KestraboScene KestraboScene::Build(Scene& scene, const Resources& res) {
  Runtime& rt = scene.runtime();
  const GameConfig& cfg = *res.config;
  PhysicsWorld& world = PhysicsWorld::Of(rt);
  KestraboScene s;
  s.layers.Apply(world);
  world.SetGravity({0.0f, cfg.destruction.RBDGravity, 0.0f});

  const SOVoxelDatabaseIndexes& db = *res.database;
  const float vs = db.voxelSize;
  const Vector3 gridSize = Vector3(db.VoxelGridSize) * vs;
  const Vector3 gridCenter = cfg.grid.center;

  scene.BeginConstruction();

  // Sound and music first: their single instances survive a reload, and
  // what is wired below must point at the survivors.
  if (rt.hasAudio()) {
    s.sound = &BuildSoundManager(scene, rt.audio());
    s.music = &BuildMusicManager(scene, rt.audio());
    s.music->MaxMusicVolume = cfg.audio.MaxMusicVolume;
    s.music->FadeInOutTime = cfg.audio.FadeInOutTime;
  }

  // Light and ground: the round lawn the animal stands on, and below it the
  // invisible floor voxels land on.
  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform().SetRotation(QuaternionFromEuler({52.0f, -38.0f, 0.0f}));
  auto& light = sun.AddComponent<Light>();
  light.shadowDistance = std::max(8.0f, gridSize.x * 2.0f);
  // A round plateau wide enough that what is knocked off comes to rest on
  // grass, yet with its rim in view behind the model.
  const PlacedBox& groundBox = cfg.destruction.ground;
  const float lawnRadius = std::min(std::max(groundBox.size.x, groundBox.size.z) * 0.5f, gridSize.x * 1.4f);
  ModelViewer::BuildGround(scene, lawnRadius)
      .transform()
      .SetPosition({groundBox.center.x, groundBox.center.y + groundBox.size.y * 0.5f, groundBox.center.z});
  SceneObject& floor = scene.CreateObject("GroundCollider");
  floor.SetLayer(s.layers.Ground);
  floor.transform().SetPosition(cfg.destruction.ground.center);
  floor.AddComponent<BoxCollider>().SetSize(cfg.destruction.ground.size);
  floor.AddComponent<GroundCollider>();
  for (size_t i = 0; i < cfg.destruction.killZones.size(); ++i) {
    const PlacedBox& zone = cfg.destruction.killZones[i];
    SceneObject& z = scene.CreateObject("KillZone" + std::to_string(i));
    z.SetLayer(s.layers.Ground);
    z.transform().SetPosition(zone.center);
    auto& box = z.AddComponent<BoxCollider>();
    box.SetSize(zone.size);
    box.SetTrigger(true);
    z.AddComponent<KillByTrigger>();
  }

  // The camera orbits the model: the swipe turns the outer pivot in steps,
  // the sway the inner one; the camera is shaken inside its rig.
  SceneObject& pivot = scene.CreateObject("CameraRotationParent");
  pivot.transform().SetPosition({gridCenter.x, 0.0f, gridCenter.z});
  SceneObject& swayPivot = scene.CreateObject("CameraSway", &pivot.transform());
  SceneObject& rig = scene.CreateObject("CameraRig", &swayPivot.transform());
  rig.transform().SetPosition(cfg.camera.position);
  rig.transform().SetRotation(LookRotation(cfg.camera.lookAt - cfg.camera.position));
  SceneObject& cameraObject = scene.CreateObject("Main Camera", &rig.transform());
  s.camera = &cameraObject.AddComponent<Camera>();
  s.camera->fieldOfView = cfg.camera.fieldOfView;
  s.camera->nearClipPlane = cfg.camera.nearClip;
  s.camera->farClipPlane = cfg.camera.farClip;
  s.camera->backgroundColor = cfg.camera.background;
  s.shaker = &cameraObject.AddComponent<CameraShake>();
  s.shaker->camTransform = &cameraObject.transform();
  s.shaker->shakeAmount = cfg.camera.shakeAmount;
  s.cameraRig = &rig.transform();
  s.modelTurner = &pivot.transform();
  Transform& cameraT = cameraObject.transform();

  s.sway = &swayPivot.AddComponent<AutoRotator>();
  s.sway->toRotate = &swayPivot.transform();
  s.sway->AutoRotate = cfg.rotation.sway.AutoRotate;
  s.sway->RotateRBD = false;  // the pivot has no body; the sway runs on the frame clock
  s.sway->RotateFrom = cfg.rotation.sway.RotateFrom;
  s.sway->RotateTo = cfg.rotation.sway.RotateTo;
  s.sway->speed = cfg.rotation.sway.speed;
  s.sway->myCurve = cfg.rotation.sway.myCurve.ToAnimationCurve();

  // The voxel pool, in the grid box of the scene data.
  SceneObject& anchor = scene.CreateObject("CreatedInBBox");
  anchor.transform().SetPosition(gridCenter);
  auto& anchorBox = anchor.AddComponent<BoxCollider>();
  anchorBox.SetSize(gridSize);
  anchorBox.SetEnabled(false);  // only its box counts
  SceneObject& gridParent = scene.CreateObject("VoxelsGrid");
  SceneObject& modelParent = scene.CreateObject("ModelVoxels");
  SceneObject& fakeParent = scene.CreateObject("FakeDynamics");
  SceneObject& dynamicParent = scene.CreateObject("Dynamics");
  s.constructor = &scene.CreateObject("ObjectConstructor").AddComponent<ObjectConstructor>();
  s.constructor->voxelDatabase = res.database;
  s.constructor->CreatedInBBox = &anchorBox;
  s.constructor->BoxPrefab = MakeVoxelTemplate(Mesh::CreateCube(1.0f));
  s.constructor->VoxelsGridParent = &gridParent.transform();
  s.constructor->ModelVoxelsParent = &modelParent.transform();
  for (int i = 0; i < 3; ++i) {
    auto m = std::make_shared<Material>();
    m->name = "Voxel" + std::to_string(i);
    m->voxelEdges = true;
    s.constructor->MaterialVariationsList.push_back(m);
  }

  // Managers.
  s.saveLoad = &scene.CreateObject("SaveLoadManager").AddComponent<SaveLoadManager>();
  ApplyProgress(*s.saveLoad->LastSavedData, cfg.progress);
  SceneObject& levelObject = scene.CreateObject("LevelManager");
  s.levelManager = &levelObject.AddComponent<LevelManager>();
  s.difficulty = &scene.CreateObject("GameDifficultyManager").AddComponent<GameDifficultyManager>();
  s.difficulty->SkinPrices = cfg.difficulty.SkinPrices;
  s.difficulty->GunPrices = cfg.difficulty.GunPrices;
  s.difficulty->AdPrices = cfg.difficulty.AdPrices;
  s.difficulty->AdMultiplyers = cfg.difficulty.AdMultiplyers;
  s.difficulty->CurrentAdCounter = cfg.difficulty.CurrentAdCounter;
  s.difficulty->mySAveLoadMgr = s.saveLoad;
  s.shooting = &scene.CreateObject("ShootingManager").AddComponent<ShootingManager>();

  // The hit wall: a box the size of the model, hidden unless placed.
  SceneObject& wallObject = scene.CreateObject("HitWallManager");
  s.hitWall = &wallObject.AddComponent<HitWallManager>();
  SceneObject& wall = scene.CreateObject("LocalHitWall");
  wall.SetLayer(s.layers.HitWall);
  s.hitWall->LocalHitWall = &wall.AddComponent<BoxCollider>();
  s.hitWall->MinLocalHitValue = cfg.hitWall.MinLocalHitValue;
  s.hitWall->MaxLocalHitValue = cfg.hitWall.MaxLocalHitValue;
  s.hitWall->SaveLoadForTesting = s.saveLoad;
  wall.SetActive(cfg.hitWall.active);

  SceneObject& destroyObject = scene.CreateObject("DestroyManager");
  s.destroyManager = &destroyObject.AddComponent<DestroyManager>();
  DestroyManager& dm = *s.destroyManager;
  dm.myCamera = s.camera;
  dm.TextObject = MakeBonusTextTemplate();
  dm.CameraShaker = s.shaker;
  dm.saveLoadMgr = s.saveLoad;
  dm.ObjConstructor = s.constructor;
  dm.GameDiffMAnager = s.difficulty;
  dm.FakeDynamicsParent = &fakeParent.transform();
  dm.DynamicParent = &dynamicParent.transform();
  dm.minDisconecVoxBonus = cfg.destruction.minDisconecVoxBonus;
  dm.RBDGravity = cfg.destruction.RBDGravity;
  dm.RandomForceSpeed = cfg.destruction.RandomForceSpeed;
  dm.maxPhysicsSimulatedVoxels = cfg.destruction.maxPhysicsSimulatedVoxels;
  dm.SimalationSlowDown = cfg.destruction.SimalationSlowDown;
  s.floodFill = &destroyObject.AddComponent<FloodFill3d>();
  s.floodFill->mySaveLoadMgr = s.saveLoad;
  s.floodFill->myCamera = s.camera;
  s.floodFill->TextObject = dm.TextObject;
  s.floodFill->OConstructor = s.constructor;
  s.floodFill->minDisconecVoxBonus = cfg.destruction.floodFillBonusMin;

  for (size_t i = 0; i < cfg.destruction.dynamite.size(); ++i) {
    const DynamiteConfig& d = cfg.destruction.dynamite[i];
    SceneObject& block = scene.CreateObject("Dynamit" + std::to_string(i));
    block.transform().SetPosition(d.position);
    block.transform().SetLocalScale(Vector3(d.size));
    auto& box = block.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    auto& look = block.AddComponent<MeshRenderer>();
    look.mesh = Mesh::CreateCube(1.0f);
    look.material = std::make_shared<Material>(Color(0.85f, 0.15f, 0.12f, 1.0f));
    auto& dyn = block.AddComponent<Dynamit>();
    dyn.ParentGameobject = &block;
    dyn.DynamitHitCollider = &box;
    dyn.VoxelLayerMask = s.layers.VoxelMask();
    dyn.destoryManager = s.destroyManager;
    dyn.radius = d.radius;
    dyn.Explopower = d.Explopower;
    dyn.myMeshRenderer = &look;
  }

  // The aim base turns with the view, so the slingshot always aims across
  // the screen whichever side of the model is shown.
  SceneObject& bounds = scene.CreateObject("ObjectExtendBounds", &swayPivot.transform());
  bounds.transform().SetPosition({gridCenter.x, gridCenter.y - gridSize.y * 0.5f + cfg.aim.baseHeight, gridCenter.z});
  bounds.transform().SetRotation(LookRotation(Vector3(cfg.camera.lookAt.x, 0.0f, cfg.camera.lookAt.z) -
                                              Vector3(cfg.camera.position.x, 0.0f, cfg.camera.position.z)));
  bounds.AddComponent<BoxCollider>().SetEnabled(false);

  // The trajectory preview and the projectile.
  SceneObject& trajectoryObject = scene.CreateObject("BallTrajectory");
  s.trajectory = &trajectoryObject.AddComponent<BallTrajectory>();
  SceneObject& parking = scene.CreateObject("TrajectoryParking");
  parking.transform().SetPosition({0.0f, -50.0f, 0.0f});
  SceneObject& aimPoint = scene.CreateObject("AimPoint");
  auto ballMesh = Mesh::CreateSphere(0.5f, 8, 12);
  auto ballMaterial = std::make_shared<Material>(cfg.trajectory.ballColor);
  ballMaterial->unlit = true;
  for (int i = 0; i < std::max(2, cfg.trajectory.balls); ++i) {
    SceneObject& ball = scene.CreateObject("TrajectoryBall", &parking.transform());
    ball.transform().SetParent(nullptr, true);
    auto& r = ball.AddComponent<MeshRenderer>();
    r.mesh = ballMesh;
    r.material = ballMaterial;
    r.castShadows = false;
    s.trajectory->TrajectoryBallList.push_back(&ball.transform());
  }
  SceneObject& marker = scene.CreateObject("TargetMarker");
  SceneObject& markerFace = scene.CreateObject("Face", &marker.transform());
  markerFace.transform().SetLocalRotation(QuaternionFromEuler({0.0f, 180.0f, 0.0f}));  // the quad faces +z
  markerFace.transform().SetLocalScale(Vector3(cfg.trajectory.markerSize));
  // In front of the aim point along the eye's line to it, so the surface
  // round the point and the last ball of the row do not hide it.
  markerFace.transform().SetLocalPosition({0.0f, 0.0f, cfg.trajectory.markerLift});
  auto& markerRenderer = markerFace.AddComponent<MeshRenderer>();
  markerRenderer.mesh = Mesh::CreateQuad(1.0f);
  auto markerMaterial = std::make_shared<Material>();
  markerMaterial->mainTexture = detail::MakeMarkerTexture(cfg.trajectory.markerColor);
  markerMaterial->unlit = true;
  markerMaterial->transparent = true;
  markerRenderer.material = markerMaterial;
  markerRenderer.castShadows = false;
  marker.transform().SetLocalScale(Vector3(0.0f));

  detail::ProjectileTemplateOptions projectile;
  projectile.radius = cfg.projectile.radius;
  projectile.triggerRadius = cfg.projectile.triggerRadius;
  projectile.mass = cfg.projectile.mass;
  projectile.drag = cfg.projectile.drag;
  projectile.voxelLayerMask = s.layers.VoxelMask();
  projectile.skins = detail::MakeProjectileSkins(rt, res.looks.get(), cfg.projectile.skinSize);
  projectile.hitEffect = detail::MakeHitEffectTemplate();

  BallTrajectory& tr = *s.trajectory;
  tr.mainCameraTranf = &cameraT;
  tr.ResetPosition = &parking.transform();
  tr.destroyManager = s.destroyManager;
  tr.Projectile = detail::MakeProjectileTemplate(std::move(projectile));
  tr.To = &aimPoint.transform();
  tr.InTime = cfg.trajectory.InTime;
  tr.Target = &marker.transform();

  // The interface, with the UI manager.
  SceneObject& canvasObject = scene.CreateObject("HUD");
  canvasObject.AddComponent<RectTransform>();
  s.canvas = &canvasObject.AddComponent<Canvas>();
  HudOptions look;
  look.handleColor = cfg.ui.colors.accent;
  look.coinGold = cfg.ui.colors.coin;
  look.barFill = cfg.ui.colors.button;
  look.anchorHeight = cfg.aim.anchorHeight;
  look.anchorRadius = cfg.aim.anchorRadius;
  look.handleRadius = cfg.aim.handleRadius;
  Hud hud = BuildHud(scene, *s.canvas, look);
  s.ui = hud.ui;
  s.aimPanel = hud.aimPanel;
  s.guns = hud.guns;
  s.buyAmmo = hud.buyAmmo;
  s.moneyDisplays = {hud.money};
  s.aim = hud.aim;
  // A drag that starts off the handle swipes the view round.
  s.swipe = &hud.aimPanel->gameObject().AddComponent<SwipeToRotate>();
  SceneObject& uiCameraObject = scene.CreateObject("UICamera");
  s.uiCamera = &uiCameraObject.AddComponent<InterfaceCamera>();
  s.uiCamera->canvas = s.canvas;
  s.uiCamera->sceneCamera = s.camera;
  s.uiCamera->planeDistance = cfg.aim.launchDistance;
  tr.UICamera = &uiCameraObject.transform();

  UIDrag& aim = *s.aim;
  aim.myShootingManager = s.shooting;
  aim.mainCamera = &cameraT;
  aim.UICamera = &uiCameraObject.transform();
  aim.myUIManager = s.ui;
  aim.RaycastMask = LayerBit(s.layers.Static);
  aim.RaycastRadius = vs;
  aim.ObjectExtendBounds = bounds.GetComponent<BoxCollider>();
  aim.ZOffset = cfg.aim.ZOffset;
  aim.multiplyer = cfg.aim.multiplyer;

  s.swipe->toRotate = &pivot.transform();
  s.swipe->DefaultDPi = cfg.rotation.swipe.DefaultDPi;
  s.swipe->RotateEvery = cfg.rotation.swipe.RotateEvery;

  // Wiring.
  SaveLoadManager& sl = *s.saveLoad;
  sl.ShotMgr = s.shooting;
  sl.myUIManager = s.ui;
  sl.myLvlMgr = s.levelManager;
  sl.objectCreator = s.constructor;
  sl.gameDifManager = s.difficulty;
  sl.hitWallManager = s.hitWall;
  sl.AllGunsTypes = s.guns;

  LevelManager& lm = *s.levelManager;
  lm.ObjectCreator = s.constructor;
  lm.saveLoadManager = s.saveLoad;
  lm.destroyManager = s.destroyManager;
  lm.myObjConstructor = s.constructor;
  lm.myDestrMgr = s.destroyManager;
  lm.gameDiffMAnager = s.difficulty;
  lm.myShootMgr = s.shooting;
  lm.ShootingManager = s.shooting;
  lm.SwipeToRotate = s.swipe;
  lm.myUIMAnager = s.ui;
  lm.CameraRotationParentLocal = &pivot.transform();
  lm.autoRotator = s.sway;

  UIManager& ui = *s.ui;
  ui.myLevelMAnager = s.levelManager;
  ui.mySaveLoadmgr = s.saveLoad;

  ShootingManager& sm = *s.shooting;
  CopyGun(*sm.NormalSet, cfg.guns.NormalSet, ProjectileType::Normal);
  CopyGun(*sm.ExploSet, cfg.guns.ExploSet, ProjectileType::Explosive);
  CopyGun(*sm.ShotGunSet, cfg.guns.ShotGunSet, ProjectileType::ShotGun);
  CopyGun(*sm.MachGunSet, cfg.guns.MachGunSet, ProjectileType::MachineGun);
  CopyGun(*sm.GranadeSet, cfg.guns.GranadeSet, ProjectileType::Granade);
  CopyGun(*sm.GoTrouhtSet, cfg.guns.GoTrouhtSet, ProjectileType::GoTrouht);
  CopyGun(*sm.LaserBeamSet, cfg.guns.LaserBeamSet, ProjectileType::LaserBeam);
  sm.myLevelManager = s.levelManager;
  sm.mysaveLoadMgr = s.saveLoad;
  sm.AimManager = s.aim;
  sm.myUIAimSystem = s.aim;
  sm.gameDifMgr = s.difficulty;
  sm.htWallMgr = s.hitWall;
  sm.ballTrajectory = s.trajectory;
  sm.objectConstructor = s.constructor;
  sm.destroyManager = s.destroyManager;
  sm.myUIMAnager = s.ui;
  sm.myCameraShaker = s.shaker;
  sm.ParticleHitEffect = detail::MakeHitEffectTemplate();
  sm.ParticleWinEffect = detail::MakeHitEffectTemplate(Color(1.0f, 0.85f, 0.3f, 1.0f));
  dm.AimController = s.aim;

  // Each gun button shares its weapon's settings record and, for the bought
  // guns, the record's counter; its prices come from the scene data.
  for (UIPowerUpShower* g : s.guns) {
    const GunButtonConfig prices = cfg.guns.PricesFor(g->ProjType);
    g->ActivationPrice = prices.ActivationPrice;
    g->AmmoPrice = prices.AmmoPrice;
    std::shared_ptr<ProjSets> settings;
    switch (g->ProjType) {
      case ProjectileType::Normal:
        settings = sm.NormalSet;
        break;
      case ProjectileType::Explosive:
      case ProjectileType::ExplosiveTMP:
      case ProjectileType::ExplosiveMain:
        settings = sm.ExploSet;
        break;
      case ProjectileType::ShotGun:
      case ProjectileType::ShotGunTMP:
      case ProjectileType::ShotGunMain:
        settings = sm.ShotGunSet;
        break;
      case ProjectileType::MachineGun:
      case ProjectileType::MachineGunTMP:
      case ProjectileType::MachineGunMain:
        settings = sm.MachGunSet;
        break;
      default:
        settings = sm.GranadeSet;
        break;
    }
    g->Settings = settings;
  }

  // The conductor: created last, so that its creation-time load and
  // interface set-up find every other component in place.
  SceneObject& gameObject = scene.CreateObject("GameManager");
  s.gameManager = &gameObject.AddComponent<GameManager>();
  GameManager& gm = *s.gameManager;
  gm.destrManager = s.destroyManager;
  gm.gameDifManager = s.difficulty;
  gm.myAimController = s.aim;
  gm.ShootingMgr = s.shooting;
  gm.myUIMAnager = s.ui;
  gm.SaveLoadManager = s.saveLoad;
  gm.myLevelManager = s.levelManager;
  gm.ObjectCreator = s.constructor;

  gameObject.AddComponent<PlayScreenOpener>().myUIManager = s.ui;
  // The loading card stays over the scene until its first level stands.
  AddLoadingCover(scene, &s.canvas->transform(), [&gm] { return gm.SceneReady; });

  if (res.autoplay) {
    SceneObject& botObject = scene.CreateObject("AutoPlayer");
    s.autoPlayer = &botObject.AddComponent<AutoPlayer>();
    AutoPlayer& bot = *s.autoPlayer;
    bot.seed = res.seed;
    bot.aim = s.aim;
    bot.aimPanel = s.aimPanel;
    bot.shooting = s.shooting;
    bot.constructor = s.constructor;
    bot.levelManager = s.levelManager;
    bot.guns = s.guns;
    bot.canvas = s.canvas;
  }

  if (res.stats) {
    s.tally = &scene.CreateObject("RunTally").AddComponent<RunTally>();
    s.tally->stats = res.stats;
    s.tally->aim = s.aim;
    s.tally->shooting = s.shooting;
    s.tally->destroyManager = s.destroyManager;
    s.tally->gameManager = s.gameManager;
  }

  scene.EndConstruction();
  return s;
}

}  // namespace kestrabo
