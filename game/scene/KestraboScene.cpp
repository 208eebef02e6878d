/*
 * Builds the playable scene from its resources and returns pointers to the parts other code needs.
 * Build creates the stage, view pivots, managers, shot and HUD first, links them with WireRigs,
 * copies the scene data over them in TuneGame, then adds the shop, the game manager, the panels
 * and the loading card. Bots, tallies and watchers come last and only when the resources ask for
 * them. The order matters throughout, because most steps take pointers made by earlier ones, and
 * some fields are filled in later, once their target exists.
 */
#include "game/scene/KestraboScene.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundManager.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/AutoShopper.h"
#include "game/autoplay/BlastWitness.h"
#include "game/autoplay/InvariantChecker.h"
#include "game/autoplay/RunStats.h"
#include "game/autoplay/SidewaysHoldMeter.h"
#include "game/autoplay/StuckWatch.h"
#include "game/common/SceneNames.h"
#include "game/config/GameConfig.h"
#include "game/destruction/DestroyManager.h"
#include "game/destruction/Dynamit.h"
#include "game/destruction/FloodFill3d.h"
#include "game/economy/GameDifficultyManager.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LoadingCover.h"
#include "game/flow/LoadingScene.h"
#include "game/flow/TutorialManager.h"
#include "game/hud/UINewSkinButton.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/hud/UISaveNotice.h"
#include "game/panels/UIMoneyPanel.h"
#include "game/scene/AudioRig.h"
#include "game/scene/BannerRig.h"
#include "game/scene/BirdSeasonBar.h"
#include "game/scene/BirdsRig.h"
#include "game/scene/FlowRig.h"
#include "game/scene/FreeCoinsButton.h"
#include "game/scene/GameGlyphs.h"
#include "game/scene/HudRig.h"
#include "game/scene/LockedSkinTap.h"
#include "game/scene/PlayScreenOpener.h"
#include "game/scene/RunTally.h"
#include "game/scene/ShopRig.h"
#include "game/scene/ShotRig.h"
#include "game/scene/VoxelStage.h"
#include "game/scene/detail/SceneTemplates.h"
#include "game/services/AdCardView.h"
#include "game/shooting/AutoRotator.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/ProjectileController.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/SwipeToRotate.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"

namespace kestrabo {

using namespace engine;

namespace {

// Overwrites the fields of an existing record and leaves the record where it is, so pointers
// already held to it stay good. The kind is given by the caller.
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
  // The gun counters hang off the record by pointer, so each is written only when the record has
  // one.
  if (record.ExploGun) CopyCounter(*record.ExploGun, p.ExploGun);
  if (record.ShotGun) CopyCounter(*record.ShotGun, p.ShotGun);
  if (record.MachGun) CopyCounter(*record.MachGun, p.MachGun);
  if (record.Granade) CopyCounter(*record.Granade, p.Granade);
}

// The view turns round the model: the swipe turns the outer pivot in
// steps, the sway the inner one; the camera's rig sits in the sway.
struct ViewTurner {
  Transform* pivot = nullptr;
  Transform* swayPivot = nullptr;
  AutoRotator* sway = nullptr;
  SwipeToRotate* swipe = nullptr;  // on the aim panel, from AttachSwipe
};

// Swipe and sway each turn a transform of their own, one inside the other, so their angles add up
// and neither overwrites the other. The outer pivot stands at the grid's centre in x and z, which
// keeps the model in the middle as the view goes round. The swipe field stays null here, because
// the aim panel it needs is built later.
ViewTurner BuildViewTurner(Scene& scene, const GameConfig& cfg) {
  ViewTurner v;
  SceneObject& pivot = scene.CreateObject("CameraRotationParent");
  pivot.transform().SetPosition({cfg.grid.center.x, 0.0f, cfg.grid.center.z});
  SceneObject& swayPivot = scene.CreateObject("CameraSway", &pivot.transform());
  v.pivot = &pivot.transform();
  v.swayPivot = &swayPivot.transform();
  v.sway = &swayPivot.AddComponent<AutoRotator>();
  v.sway->toRotate = v.swayPivot;
  v.sway->AutoRotate = cfg.rotation.sway.AutoRotate;
  v.sway->RotateRBD = false;  // the pivot has no body; the sway runs on the frame clock
  v.sway->RotateFrom = cfg.rotation.sway.RotateFrom;
  v.sway->RotateTo = cfg.rotation.sway.RotateTo;
  v.sway->speed = cfg.rotation.sway.speed;
  v.sway->myCurve = cfg.rotation.sway.myCurve.ToAnimationCurve();
  return v;
}

// A drag that starts off the handle swipes the view round.
void AttachSwipe(ViewTurner& view, Transform& aimPanel, const GameConfig& cfg) {
  // Must run before TuneGame, which hands view.swipe to the level manager; called later, it would
  // leave the manager with a null pointer.
  view.swipe = &aimPanel.gameObject().AddComponent<SwipeToRotate>();
  view.swipe->toRotate = view.pivot;
  view.swipe->DefaultDPi = cfg.rotation.swipe.DefaultDPi;
  view.swipe->RotateEvery = cfg.rotation.swipe.RotateEvery;
}

HudOptions HudLook(const GameConfig& cfg) {
  HudOptions look;
  look.handleColor = cfg.ui.colors.accent;
  look.coinGold = cfg.ui.colors.coin;
  look.barFill = cfg.ui.colors.button;
  look.buyNew = cfg.ui.animations.buyNew;
  look.buttonPress = cfg.ui.animations.buttonPress;
  look.anchorHeight = cfg.aim.anchorHeight;
  look.anchorRadius = cfg.aim.anchorRadius;
  look.handleRadius = cfg.aim.handleRadius;
  // The banner's strip is kept free by the safe-area fitter round the whole
  // interface; below the gun row only a thumb's margin is left.
  look.bottomStrip = 60.0f;
  return look;
}

VoxelStageOptions StageOptions(const KestraboScene::Resources& res, const GameLayers& layers) {
  const GameConfig& cfg = *res.config;
  const SOVoxelDatabaseIndexes& db = *res.database;
  // Voxel counts times the edge of one voxel give the grid's size in world units: 50 voxels of 0.1
  // make 5.
  const Vector3 gridSize = Vector3(db.VoxelGridSize) * db.voxelSize;
  VoxelStageOptions o;
  o.database = res.database;
  o.gridCenter = cfg.grid.center;
  o.floor = cfg.destruction.ground;
  o.killZones = cfg.destruction.killZones;
  // A round plateau wide enough that what is knocked off comes to rest on
  // grass, yet with its rim in view behind the model.
  const PlacedBox& ground = cfg.destruction.ground;
  // Takes half the longer side of the ground, but no more than 1.4 grid widths. Ground of 40 by 20
  // under a grid 10 wide gives min(20, 14) = 14; ground of 12 by 12 gives 6.
  o.lawnRadius = std::min(std::max(ground.size.x, ground.size.z) * 0.5f, gridSize.x * 1.4f);
  // The ground box is placed by its centre, so half its height is added to reach the surface:
  // centre -0.5 and height 1 put the lawn at 0.
  o.lawnTop = {ground.center.x, ground.center.y + ground.size.y * 0.5f, ground.center.z};
  // Shadows reach two grid widths and at least 8 units: a grid 3 wide gets 8, one 10 wide gets 20.
  o.shadowDistance = std::max(8.0f, gridSize.x * 2.0f);
  o.layers = layers;
  return o;
}

ShotRigOptions ShotOptions(Runtime& rt, const KestraboScene::Resources& res, const GameLayers& layers,
                           const ViewTurner& view) {
  const GameConfig& cfg = *res.config;
  const Vector3 gridCenter = cfg.grid.center;
  ShotRigOptions o;
  o.cameraParent = view.swayPivot;
  o.camera = cfg.camera;
  // The aim base turns with the view, so the slingshot always aims across
  // the screen whichever side of the model is shown.
  o.aimBaseParent = view.swayPivot;
  const float gridHeight = static_cast<float>(res.database->VoxelGridSize.y) * res.database->voxelSize;
  // Goes down half the grid's height to its bottom layer, then up by baseHeight. With 40 voxels of
  // 0.1, a centre at y = 2 and a baseHeight of 0.5, the base stands at 2 - 2 + 0.5 = 0.5.
  o.aimBasePosition = {gridCenter.x, gridCenter.y - gridHeight * 0.5f + cfg.aim.baseHeight, gridCenter.z};
  // Both points are flattened to y = 0, so the base faces the way the camera looks but stays
  // upright however steeply the camera tilts. The camera's position and lookAt must differ in x or
  // z, or there is no direction to face.
  o.aimBaseRotation = LookRotation(Vector3(cfg.camera.lookAt.x, 0.0f, cfg.camera.lookAt.z) -
                                   Vector3(cfg.camera.position.x, 0.0f, cfg.camera.position.z));
  o.trajectory = cfg.trajectory;
  o.projectile.radius = cfg.projectile.radius;
  o.projectile.triggerRadius = cfg.projectile.triggerRadius;
  o.projectile.mass = cfg.projectile.mass;
  o.projectile.drag = cfg.projectile.drag;
  o.projectile.skins = detail::MakeProjectileSkins(rt, res.looks.get(), cfg.projectile.skinSize);
  o.ZOffset = cfg.aim.ZOffset;
  o.planeDistance = cfg.aim.launchDistance;
  o.multiplyer = cfg.aim.multiplyer;
  o.raycastRadius = res.database->voxelSize;
  o.layers = layers;
  return o;
}

void BuildDynamite(Scene& scene, const GameConfig& cfg, const GameLayers& layers, DestroyManager& destroyManager) {
  for (size_t i = 0; i < cfg.destruction.dynamite.size(); ++i) {
    const DynamiteConfig& d = cfg.destruction.dynamite[i];
    SceneObject& block = scene.CreateObject("Dynamit" + std::to_string(i));
    block.transform().SetPosition(d.position);
    block.transform().SetLocalScale(Vector3(d.size));
    auto& box = block.AddComponent<BoxCollider>();
    // As a trigger the block reports what touches it without pushing it away.
    box.SetTrigger(true);
    auto& look = block.AddComponent<MeshRenderer>();
    // The cube has sides of 1, so the scale set above is the drawn size: a d.size of 0.5 draws a
    // block 0.5 across.
    look.mesh = Mesh::CreateCube(1.0f);
    // Each block has a material of its own, so recolouring one leaves the others as they are.
    look.material = std::make_shared<Material>(Color{0.85f, 0.15f, 0.12f, 1.0f});
    auto& dyn = block.AddComponent<Dynamit>();
    dyn.ParentGameobject = &block;
    dyn.DynamitHitCollider = &box;
    dyn.VoxelLayerMask = layers.VoxelMask();
    dyn.destoryManager = &destroyManager;
    dyn.radius = d.radius;
    dyn.Explopower = d.Explopower;
    dyn.myMeshRenderer = &look;
  }
}

// The scene data's tuning, and the level manager's hold on the view.
void TuneGame(const GameConfig& cfg, const FlowRig& flow, const VoxelStage& stage, const ViewTurner& view,
              ShootingManager& sm, const std::vector<UIPowerUpShower*>& guns) {
  // Runs after WireRigs and AttachSwipe, because it writes through the linked managers and passes
  // on view.swipe.
  ApplyProgress(*flow.saveLoad->LastSavedData, cfg.progress);
  flow.levelManager->SwipeToRotate = view.swipe;
  flow.levelManager->CameraRotationParentLocal = view.pivot;
  flow.levelManager->autoRotator = view.sway;
  // Needs a flow rig built with its difficulty option on, as Build does; with the option off this
  // pointer is null.
  GameDifficultyManager& gd = *flow.difficulty;
  gd.SkinPrices = cfg.difficulty.SkinPrices;
  gd.GunPrices = cfg.difficulty.GunPrices;
  gd.AdPrices = cfg.difficulty.AdPrices;
  gd.AdMultiplyers = cfg.difficulty.AdMultiplyers;
  gd.CurrentAdCounter = cfg.difficulty.CurrentAdCounter;

  DestroyManager& dm = *stage.destroyManager;
  dm.minDisconecVoxBonus = cfg.destruction.minDisconecVoxBonus;
  dm.RBDGravity = cfg.destruction.RBDGravity;
  dm.RandomForceSpeed = cfg.destruction.RandomForceSpeed;
  dm.maxPhysicsSimulatedVoxels = cfg.destruction.maxPhysicsSimulatedVoxels;
  dm.maxLivePhysicsVoxels = cfg.destruction.maxLivePhysicsVoxels;
  dm.SimalationSlowDown = cfg.destruction.SimalationSlowDown;
  stage.floodFill->minDisconecVoxBonus = cfg.destruction.floodFillBonusMin;

  // The values go into the records the shooting manager already has. The gun buttons were given
  // these same records in WireRigs, so they see the new numbers too; putting new records in their
  // place would leave the buttons with the old ones.
  CopyGun(*sm.NormalSet, cfg.guns.NormalSet, ProjectileType::Normal);
  CopyGun(*sm.ExploSet, cfg.guns.ExploSet, ProjectileType::Explosive);
  CopyGun(*sm.ShotGunSet, cfg.guns.ShotGunSet, ProjectileType::ShotGun);
  CopyGun(*sm.MachGunSet, cfg.guns.MachGunSet, ProjectileType::MachineGun);
  CopyGun(*sm.GranadeSet, cfg.guns.GranadeSet, ProjectileType::Granade);
  CopyGun(*sm.GoTrouhtSet, cfg.guns.GoTrouhtSet, ProjectileType::GoTrouht);
  CopyGun(*sm.LaserBeamSet, cfg.guns.LaserBeamSet, ProjectileType::LaserBeam);
  sm.ParticleHitEffect = detail::MakeHitEffectTemplate();
  sm.ParticleWinEffect = detail::MakeHitEffectTemplate(Color{1.0f, 0.85f, 0.3f, 1.0f});
  // The gun buttons' prices come from the scene data.
  for (UIPowerUpShower* g : guns) {
    const GunButtonConfig prices = cfg.guns.PricesFor(g->ProjType);
    g->ActivationPrice = prices.ActivationPrice;
    g->AmmoPrice = prices.AmmoPrice;
  }
}

// Gives the bot the parts it plays with. Its style, camera, shopper and ads are set by Build after
// this returns, still inside the scene construction.
AutoPlayer& BuildAutoPlayer(Scene& scene, uint32_t seed, const FlowRig& flow, const VoxelStage& stage,
                            const ShotRig& shot, const HudRig& hud) {
  AutoPlayer& bot = scene.CreateObject("AutoPlayer").AddComponent<AutoPlayer>();
  bot.seed = seed;
  bot.aim = hud.hud.aim;
  bot.aimPanel = hud.hud.aimPanel;
  bot.shooting = shot.shooting;
  bot.constructor = stage.constructor;
  bot.levelManager = flow.levelManager;
  bot.guns = hud.hud.guns;
  bot.canvas = hud.canvas;
  return bot;
}

// The watchers of a run: levels no shot can finish, and, when asked, the
// game's own rules and the shots held still sideways.
void BuildWatchers(Scene& scene, KestraboScene& s, const KestraboScene::Resources& res, const FlowRig& flow,
                   const VoxelStage& stage, const ShotRig& shot, Transform* viewPivot) {
  // Reads s.aim, s.tutorial and flow.gameManager, so all three must be filled in before the call.
  SceneObject& o = scene.CreateObject("RunWatchers");
  BlastWitness& witness = o.AddComponent<BlastWitness>();
  witness.constructor = stage.constructor;
  // A blast travels from the destroy manager to the witness, and from there as a BlastOutcome to
  // each listener added below. The callbacks hold references to components of this scene, so they
  // must not be called once those components are gone.
  stage.destroyManager->onBlast = [&witness](const Vector3& at, float reach) { witness.Blast(at, reach); };
  StuckWatch& stuck = o.AddComponent<StuckWatch>();
  stuck.stats = res.stats;
  stuck.destroyManager = stage.destroyManager;
  stuck.constructor = stage.constructor;
  stuck.levelManager = flow.levelManager;
  stuck.aim = s.aim;
  stuck.tutorial = s.tutorial.manager;
  stuck.looks = res.looks.get();
  stuck.givesUp = res.givesUpStuckLevels;
  witness.listeners.push_back([&stuck](const BlastOutcome& b) { stuck.Blast(b); });
  s.stuckWatch = &stuck;
  // Without the invariant check only the witness and the stuck watch are made; the checker, the
  // sideways meter and the launch callback are left out.
  if (!res.checkInvariants) return;
  InvariantChecker& checker = o.AddComponent<InvariantChecker>();
  checker.stats = res.stats;
  checker.constructor = stage.constructor;
  checker.gameManager = flow.gameManager;
  checker.saveLoad = flow.saveLoad;
  witness.listeners.push_back([&checker](const BlastOutcome& b) { checker.Blast(b); });
  s.invariants = &checker;
  SidewaysHoldMeter& meter = o.AddComponent<SidewaysHoldMeter>();
  meter.stats = res.stats;
  meter.viewPivot = viewPivot;
  shot.trajectory->onLaunched = [&meter](ProjectileController& p) { meter.Launched(p); };
}

AutoShopper& BuildAutoShopper(Scene& scene, uint32_t seed, const FlowRig& flow, const ShotRig& shot, const Hud& hud,
                              const ScreensRig& screens, const ShopRig& shop) {
  AutoShopper& shopper = scene.CreateObject("AutoShopper").AddComponent<AutoShopper>();
  shopper.seed = seed;
  shopper.ui = hud.ui;
  shopper.saveLoad = flow.saveLoad;
  shopper.shooting = shot.shooting;
  shopper.shopButton = screens.screens.shopButton;
  shopper.shopBack = screens.screens.shopBack;
  shopper.powerUps = shop.powerUps;
  shopper.skins = shop.skins;
  shopper.buyAmmo = hud.buyAmmo;
  return shopper;
}

RunTally& BuildRunTally(Scene& scene, std::shared_ptr<RunStats> stats, const FlowRig& flow, const VoxelStage& stage,
                        const ShotRig& shot, const Hud& hud, const ModelDatabase* looks) {
  RunTally& tally = scene.CreateObject("RunTally").AddComponent<RunTally>();
  // The pointer came in by value and is moved on, so the tally shares ownership of the statistics
  // with the caller's resources.
  tally.stats = std::move(stats);
  tally.aim = hud.aim;
  tally.shooting = shot.shooting;
  tally.destroyManager = stage.destroyManager;
  tally.gameManager = flow.gameManager;
  tally.saveLoad = flow.saveLoad;
  tally.constructor = stage.constructor;
  tally.looks = looks;
  return tally;
}

}  // namespace

// Matches the exact kind, unlike SettingsFor, which folds related kinds together: asking for
// ExplosiveTMP does not find a button whose kind is Explosive. Gives null when no button matches,
// so callers must check.
UIPowerUpShower* KestraboScene::Gun(ProjectileType kind) const {
  for (UIPowerUpShower* g : guns)
    if (g->ProjType == kind) return g;
  return nullptr;
}

void KestraboScene::Register(Runtime& runtime, Resources resources, std::function<void(const KestraboScene&)> built) {
  runtime.sceneManager().Register(kLoadingSceneName, [](Scene& scene) { BuildLoadingScene(scene, kGameSceneName); });
  // The callback keeps its own copies of the resources and of `built`, so the shared data stays
  // alive and each load of the scene builds from it again. The KestraboScene handed to `built` is
  // a local: copy it or its pointers, and do not keep the reference.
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
  // Collision layers and gravity are set on the physics world before any object of the scene is
  // created. TuneGame later gives the destroy manager the same gravity value.
  s.layers.Apply(world);
  world.SetGravity({0.0f, cfg.destruction.RBDGravity, 0.0f});

  // The rig builders below expect an open construction, so new parts of the scene belong between
  // this call and EndConstruction.
  scene.BeginConstruction();
  const AudioRig audio = BuildAudioRig(scene, cfg.audio);
  const VoxelStage stage = BuildVoxelStage(scene, StageOptions(res, s.layers));
  // Comes before the shot rig, which hangs the camera and the aim base under the sway pivot. It is
  // not const, because AttachSwipe completes it once the HUD's aim panel exists.
  ViewTurner view = BuildViewTurner(scene, cfg);
  FlowRig flow = BuildFlowRig(scene, {true, &cfg.hitWall, s.layers});
  BuildDynamite(scene, cfg, s.layers, *stage.destroyManager);
  const ShotRigOptions shotOptions = ShotOptions(rt, res, s.layers, view);
  ShotRig shot = BuildShotRig(scene, shotOptions);
  const HudRig hud = BuildHudRig(scene, HudLook(cfg));
  s.screens = ScreensRig::Build(scene, *hud.canvas, hud.hud, cfg.ui, res.startScreen);
  UISaveNotice& notice = UISaveNotice::Build(scene, hud.canvas->transform(), flow.saveLoad);
  AttachSwipe(view, *hud.hud.aimPanel, cfg);
  AttachSlingshot(scene, shot, shotOptions, *hud.canvas, *hud.hud.aim);
  // Everything it links must be built by now: the managers, the stage, the shot and the HUD.
  WireRigs(flow, stage, shot, hud.hud);
  // The shop plays a skin's call from the animals a projectile carries: one
  // kept aside, never launched.
  SceneObject& skinCalls = scene.Instantiate(shot.trajectory->Projectile);
  skinCalls.name = "SkinCalls";
  // Switched off at once, so this copy takes no part in play; the sound manager only holds on to
  // its controller.
  skinCalls.SetActive(false);
  audio.sound->ProjectileAnimalSound = skinCalls.GetComponent<ProjectileController>();
  BirdsRig::Build(scene, {cfg.birds, shot.camera, flow.levelManager, flow.saveLoad, hud.hud.aim, res.looks.get(),
                          res.stats ? &res.stats->birds : nullptr, s.layers});
  BannerRig::Build(scene, *hud.hud.root, cfg.banner, flow);
  auto& seasonBar = scene.CreateObject("BirdSeasonBar").AddComponent<BirdSeasonBar>();
  seasonBar.level = flow.levelManager;
  seasonBar.ui = hud.hud.ui;
  seasonBar.counts = res.stats ? &res.stats->birds : nullptr;
  TuneGame(cfg, flow, stage, view, *shot.shooting, hud.hud.guns);
  // These overrides follow TuneGame, whose starting progress would otherwise replace the money. A
  // negative value means no override, while 0 counts as one: a startMoney of 0 begins with no
  // coins and -1 keeps the configured sum.
  if (res.startLevel >= 0) flow.saveLoad->LastSavedData->GameLevel = res.startLevel;
  if (res.startMoney >= 0) flow.saveLoad->LastSavedData->Money = static_cast<int32_t>(res.startMoney);
  s.shop = ShopRig::Build(scene, cfg, s.screens, flow, *shot.shooting, res.looks.get());
  // The notice was made before the shop, so it gets the shop's settings only here.
  notice.settings = s.shop.settings;
  // A locked skin answers a tap: it says how it is won.
  for (UINewSkinButton* skin : s.shop.skins) {
    auto& tap = skin->Button->gameObject().AddComponent<LockedSkinTap>();
    tap.skin = skin;
    tap.notice = &notice;
  }
  // Fills in flow.gameManager, which is null until now. The panels, the loading card, the tally
  // and the watchers all take it from there, so they must stay below this line.
  BuildGameManager(scene, flow, stage, shot, hud.hud);
  flow.gameManager->gameObject().AddComponent<PlayScreenOpener>().myUIManager = hud.hud.ui;
  BakeGameGlyphsInTurn(scene, cfg);
  s.panels = PanelsRig::Build(
      scene, {hud.canvas, hud.hud.ui, flow.levelManager, flow.saveLoad, flow.gameManager, &cfg, res.ads, res.services});
  // The shop is built before the panels that supply the ads manager, so the button gets it
  // afterwards. If it is null, the button dims itself each frame and ignores presses.
  if (s.shop.freeCoins) s.shop.freeCoins->ads = s.panels.ads;
  s.tutorial = TutorialRig::Build(scene, {hud.canvas, s.screens.screens.column, &hud.hud, shot.uiCamera,
                                          flow.levelManager, &cfg.tutorial, &cfg.ui, stage.constructor});
  // The banner is optional at each step, so a missing view or banner gives null. It comes from the
  // panels, which is why the effects rig is built after them.
  RectTransform* adBanner = s.panels.adView && s.panels.adView->banner
                                ? s.panels.adView->banner->gameObject().GetComponent<RectTransform>()
                                : nullptr;
  s.effects = EffectsRig::Build(scene, {hud.canvas, &s.screens.screens, s.panels.ads, flow.levelManager, adBanner});
  // The loading card stays over the scene, the last of the interface and
  // so above all of it, until its first level stands.
  GameManager* gm = flow.gameManager;
  // The callback copies the game manager's pointer, because `flow` is a local of this function and
  // is gone by the time the card asks. Capturing `cover` by reference is different: it names the
  // component itself, which outlives this call.
  LoadingCover& cover = AddLoadingCover(scene, &hud.canvas->transform(), [gm] { return gm->SceneReady; });
  gm->LoadingCardShown = [&cover] { return cover.gameObject().activeInHierarchy(); };
  cover.sceneCamera = shot.camera;
  stage.constructor->unseen = [&cover] { return cover.gameObject().activeInHierarchy(); };
  if (s.tutorial.manager)
    s.tutorial.manager->UnderLoadingCard = [&cover] {
      // Stricter than the two tests above: a card that is still active but has stopped blocking
      // touches no longer counts as covering the tutorial.
      return cover.gameObject().activeInHierarchy() && cover.group && cover.group->blocksRaycasts;
    };
  // The bot and its shopper press real buttons of the HUD, screens and shop, so they are made once
  // those stand.
  if (res.autoplay) {
    s.autoPlayer = &BuildAutoPlayer(scene, res.seed, flow, stage, shot, hud);
    s.autoPlayer->style = res.bot;
    s.autoPlayer->camera = shot.camera;
    s.autoPlayer->shopper = &BuildAutoShopper(scene, res.seed, flow, shot, hud.hud, s.screens, s.shop);
    s.autoPlayer->ads = res.ads.get();
  }
  if (res.stats) {
    s.tally = &BuildRunTally(scene, res.stats, flow, stage, shot, hud.hud, res.looks.get());
    s.tally->ui = hud.hud.ui;
    s.tally->ads = res.ads.get();
    s.tally->adsManager = s.panels.ads;
    s.tally->tutorial = s.tutorial.manager;
    // The watchers write to the run's statistics, so without `stats` none are built, even if
    // checkInvariants is set.
    if (res.autoplay || res.givesUpStuckLevels || res.checkInvariants) {
      // Set ahead of the other results below, because BuildWatchers reads it from `s`.
      s.aim = hud.hud.aim;
      BuildWatchers(scene, s, res, flow, stage, shot, view.pivot);
    }
  }
  scene.EndConstruction();

  // From here the result is only filled in with pointers to components the scene holds, so they
  // are good for no longer than the scene is.
  s.sound = audio.sound;
  s.music = audio.music;
  s.camera = shot.camera;
  s.shaker = shot.shaker;
  s.cameraRig = shot.cameraRig;
  s.modelTurner = view.pivot;
  s.sway = view.sway;
  s.swipe = view.swipe;
  s.constructor = stage.constructor;
  s.destroyManager = stage.destroyManager;
  s.floodFill = stage.floodFill;
  s.saveLoad = flow.saveLoad;
  s.difficulty = flow.difficulty;
  s.hitWall = flow.hitWall;
  s.levelManager = flow.levelManager;
  s.gameManager = flow.gameManager;
  s.shooting = shot.shooting;
  s.trajectory = shot.trajectory;
  s.uiCamera = shot.uiCamera;
  s.canvas = hud.canvas;
  s.ui = hud.hud.ui;
  s.aim = hud.hud.aim;
  s.aimPanel = hud.hud.aimPanel;
  s.guns = hud.hud.guns;
  s.buyAmmo = hud.hud.buyAmmo;
  // Collects the coin displays of the HUD, the shop and two panels. It reads through idleMoney and
  // claimMoney, so the panels rig must have made both.
  s.moneyDisplays = {hud.hud.money, s.screens.shopCoins, s.panels.panels.idleMoney->MoneyDisplayPanel,
                     s.panels.panels.claimMoney->MoneyDisplayPanel};
  return s;
}

}  // namespace kestrabo
