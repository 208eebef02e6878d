#pragma once
// The game loop in a small scene: the voxel pool on a 16 x 12 x 8 grid with
// three little models, the destroy manager with its part search, the
// progress record in an in-memory store, the level and shooting managers,
// the trajectory and the gameplay HUD from its builder, all wired as the
// game scene wires them, and the game manager running its main routine.
// Headless, with the null renderer and audio. A bot plays through the
// event system: it pulls the slingshot so that the shot lands on a voxel
// still standing (or, when told to, far beside the model).
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/destruction/DestroyManager.h"
#include "game/destruction/FloatingBonusText.h"
#include "game/destruction/FloodFill3d.h"
#include "game/destruction/GroundCollider.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/CameraShake.h"
#include "game/shooting/InterfaceCamera.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "game/scene/detail/ProjectileTemplate.h"
#include "game/common/GameLayers.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "game/voxels/VoxelData.h"
#include "game/voxels/VoxelGrid.h"
#include "game/voxels/VoxelTemplate.h"

namespace kestrabo::test {

// Three blocks standing on the floor in the middle of the grid.
inline std::shared_ptr<SOVoxelDatabaseIndexes> BlockDatabase() {
  auto db = std::make_shared<SOVoxelDatabaseIndexes>();
  db->VoxelGridSize = {16, 12, 8};
  db->voxelSize = 0.1f;
  const engine::Vector3Int sizes[] = {{4, 3, 2}, {3, 4, 3}, {3, 3, 3}};
  for (const engine::Vector3Int& s : sizes) {
    std::vector<uint16_t> ids, us, vs;
    for (int y = 0; y < s.y; ++y)
      for (int z = 4 - s.z / 2; z < 4 - s.z / 2 + s.z; ++z)
        for (int x = 8 - s.x / 2; x < 8 - s.x / 2 + s.x; ++x) {
          ids.push_back(static_cast<uint16_t>(VoxelCellId(db->VoxelGridSize, {x, y, z})));
          us.push_back(5000);
          vs.push_back(5000);
        }
    db->AllModelsVoxels.push_back(std::make_shared<VoxelData>(std::move(ids), std::move(us), std::move(vs), nullptr));
  }
  return db;
}

// Plays through the slingshot whenever the aim panel is up.
class LoopBot : public engine::Component {
 public:
  enum class Aim { AtTheModel, BesideIt, Nowhere };

  UIDrag* aim = nullptr;
  UIManager* ui = nullptr;
  LevelManager* level = nullptr;
  ObjectConstructor* models = nullptr;
  engine::Camera* camera = nullptr;
  engine::Transform* aimBase = nullptr;
  std::function<Aim(LevelType)> policy = [](LevelType) { return Aim::AtTheModel; };
  int releases = 0;

  void Update() override {
    if (busy_ || !ui->AimPanel || ui->AimPanel->localScale().x < 1.0f || aim->Dragging) return;
    // A machine gun keeps its request raised after a release and waits for
    // the next touch to fire again: a request alone is no reason to wait.
    if (aim->WantShootProjective && !MachineGunInHand()) return;
    const LevelType kind = level->ThisLevelSettings ? level->ThisLevelSettings->levelType : LevelType::NONE;
    const Aim how = policy(kind);
    if (how == Aim::Nowhere) return;
    busy_ = true;
    StartRoutine(Pull(how));
  }

 private:
  engine::Vector3 Target(Aim how) const {
    engine::Vector3 centre(0.0f);
    int standing = 0;
    for (int32_t id : models->CurrentModelVoxelsIds)
      if (VoxelCube* v = models->AllVoxels[static_cast<size_t>(id)]; v->isStatic) {
        centre += v->WorldPosition;
        ++standing;
      }
    if (standing == 0 || how == Aim::BesideIt)
      return aimBase->position() + engine::Vector3(how == Aim::BesideIt ? 1.2f : 0.0f, 0, 0);
    centre /= float(standing);
    engine::Vector3 best = centre;
    float bestDistance = std::numeric_limits<float>::max();
    for (int32_t id : models->CurrentModelVoxelsIds)
      if (VoxelCube* v = models->AllVoxels[static_cast<size_t>(id)]; v->isStatic) {
        const float d = glm::distance(v->WorldPosition, centre);
        if (d < bestDistance) bestDistance = d, best = v->WorldPosition;
      }
    return best;
  }

  bool MachineGunInHand() const {
    const UIPowerUpShower* gun = level->ShootingManager->CurProjectileType;
    return gun && (gun->ProjType == ProjectileType::MachineGun || gun->ProjType == ProjectileType::MachineGunTMP ||
                   gun->ProjType == ProjectileType::MachineGunMain);
  }

  engine::Vector2 OnScreen(const engine::Transform& t) const {
    return t.gameObject().GetComponent<engine::RectTransform>()->screenRect().center();
  }

  engine::Routine Pull(Aim how) {
    engine::EventSystem& events = runtime().eventSystem();
    const engine::Vector2 start = OnScreen(aim->transform());
    events.PointerDown(0, start);
    co_await engine::NextFrame{};
    events.PointerMove(0, start + engine::Vector2(0.0f, -40.0f));
    co_await engine::NextFrame{};
    // The handle's offset from its anchor, scaled, moves the aim from the
    // aim base: put the handle where the shot reaches the target.
    const engine::Vector3 offset = (Target(how) - aimBase->position()) / aim->multiplyer;
    const engine::Vector3 handle = aim->ConvertPos(aim->ParentGo->position()) - offset;
    const engine::Vector3 pixel = camera->WorldToScreenPoint(handle);
    const engine::Vector2 finger(pixel.x, pixel.y);
    events.PointerMove(0, finger);
    for (int i = 0; i < (MachineGunInHand() ? 90 : 3); ++i) co_await engine::NextFrame{};
    events.PointerUp(0, finger);
    ++releases;
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    busy_ = false;
  }

  bool busy_ = false;
};

struct LoopOptions {
  int startLevel = 0;
  bool bonusFinished = false;
  uint32_t seed = 7;
};

struct LoopFixture {
  using Options = LoopOptions;

  explicit LoopFixture(Options o = Options{}) : runtime(engine::Runtime::Options{.seed = o.seed}) {
    events = engine::EventSystem::Install(runtime);
    audio = engine::AudioSystem::Install(runtime);
    renderer = engine::Renderer::Install(runtime);
    runtime.SetPrefs(engine::PlayerPrefs::OpenInMemory());
    Build(o);
  }

  // Steps until `done` holds; false when it has not within maxFrames.
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      runtime.Step();
    }
    return done();
  }
  bool PlayLevels(size_t count, int maxFrames = 60 * 60 * 12) {
    return StepUntil([&] { return game->PlayedLevels.size() >= count; }, maxFrames);
  }
  DataToSave& record() const { return *save->LastSavedData; }

  engine::Runtime runtime;
  std::shared_ptr<engine::EventSystem> events;
  std::shared_ptr<engine::AudioSystem> audio;
  std::shared_ptr<engine::Renderer> renderer;
  GameLayers layers;
  Hud hud;
  engine::Camera* camera = nullptr;
  ObjectConstructor* models = nullptr;
  DestroyManager* destroy = nullptr;
  SaveLoadManager* save = nullptr;
  LevelManager* level = nullptr;
  ShootingManager* shooting = nullptr;
  GameManager* game = nullptr;
  LoopBot* bot = nullptr;

 private:
  void Build(const Options& o) {
    using namespace engine;
    Scene& scene = runtime.scene();
    layers.Apply(PhysicsWorld::Of(runtime));
    auto db = BlockDatabase();
    const Vector3 gridSize = Vector3(db->VoxelGridSize) * db->voxelSize;

    scene.BeginConstruction();
    SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLayer(layers.Ground);
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
    ground.AddComponent<GroundCollider>();

    SceneObject& rig = scene.CreateObject("CameraRig");
    rig.transform().SetPosition({0.0f, 0.7f, -2.6f});
    rig.transform().SetRotation(LookRotation(Vector3(0.0f, 0.3f, 0.0f) - rig.transform().position()));
    SceneObject& cameraObject = scene.CreateObject("Main Camera", &rig.transform());
    camera = &cameraObject.AddComponent<Camera>();
    auto& shaker = cameraObject.AddComponent<CameraShake>();
    shaker.camTransform = &cameraObject.transform();

    SceneObject& anchor = scene.CreateObject("CreatedInBBox");
    anchor.transform().SetPosition({0.0f, gridSize.y * 0.5f, 0.0f});
    auto& anchorBox = anchor.AddComponent<BoxCollider>();
    anchorBox.SetSize(gridSize);
    anchorBox.SetEnabled(false);
    SceneObject& gridParent = scene.CreateObject("VoxelsGrid");
    SceneObject& modelParent = scene.CreateObject("ModelVoxels");
    SceneObject& fakeParent = scene.CreateObject("FakeDynamics");
    SceneObject& dynamicParent = scene.CreateObject("Dynamics");
    models = &scene.CreateObject("ObjectConstructor").AddComponent<ObjectConstructor>();
    models->voxelDatabase = db;
    models->CreatedInBBox = &anchorBox;
    models->BoxPrefab = MakeVoxelTemplate(Mesh::CreateCube(1.0f));
    models->VoxelsGridParent = &gridParent.transform();
    models->ModelVoxelsParent = &modelParent.transform();
    models->MaterialVariationsList.push_back(std::make_shared<Material>());

    save = &scene.CreateObject("SaveLoadManager").AddComponent<SaveLoadManager>();
    level = &scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    shooting = &scene.CreateObject("ShootingManager").AddComponent<ShootingManager>();

    SceneObject& destroyObject = scene.CreateObject("DestroyManager");
    destroy = &destroyObject.AddComponent<DestroyManager>();
    destroy->myCamera = camera;
    destroy->TextObject = MakeBonusTextTemplate();
    destroy->CameraShaker = &shaker;
    destroy->saveLoadMgr = save;
    destroy->ObjConstructor = models;
    destroy->FakeDynamicsParent = &fakeParent.transform();
    destroy->DynamicParent = &dynamicParent.transform();
    auto& floodFill = destroyObject.AddComponent<FloodFill3d>();
    floodFill.mySaveLoadMgr = save;
    floodFill.myCamera = camera;
    floodFill.TextObject = destroy->TextObject;
    floodFill.OConstructor = models;

    SceneObject& bounds = scene.CreateObject("ObjectExtendBounds");
    bounds.transform().SetPosition({0.0f, 0.15f, 0.0f});
    bounds.AddComponent<BoxCollider>().SetEnabled(false);

    auto& trajectory = scene.CreateObject("BallTrajectory").AddComponent<BallTrajectory>();
    SceneObject& parking = scene.CreateObject("TrajectoryParking");
    parking.transform().SetPosition({0.0f, -50.0f, 0.0f});
    for (int i = 0; i < 4; ++i) trajectory.TrajectoryBallList.push_back(&scene.CreateObject("Ball").transform());
    detail::ProjectileTemplateOptions projectile;
    projectile.radius = 0.15f;
    projectile.triggerRadius = 0.3f;
    projectile.voxelLayerMask = layers.VoxelMask();
    trajectory.mainCameraTranf = &cameraObject.transform();
    trajectory.ResetPosition = &parking.transform();
    trajectory.destroyManager = destroy;
    trajectory.Projectile = detail::MakeProjectileTemplate(std::move(projectile));
    trajectory.To = &scene.CreateObject("AimPoint").transform();
    trajectory.Target = &scene.CreateObject("TargetMarker").transform();
    trajectory.InTime = 0.6f;

    SceneObject& canvasObject = scene.CreateObject("HUD");
    canvasObject.AddComponent<RectTransform>();
    auto& canvas = canvasObject.AddComponent<Canvas>();
    hud = BuildHud(scene, canvas);
    SceneObject& uiCameraObject = scene.CreateObject("UICamera");
    auto& uiCamera = uiCameraObject.AddComponent<InterfaceCamera>();
    uiCamera.canvas = &canvas;
    uiCamera.sceneCamera = camera;
    trajectory.UICamera = &uiCameraObject.transform();

    UIDrag& aim = *hud.aim;
    aim.myShootingManager = shooting;
    aim.mainCamera = &cameraObject.transform();
    aim.UICamera = &uiCameraObject.transform();
    aim.RaycastMask = LayerBit(layers.Static);
    aim.ObjectExtendBounds = bounds.GetComponent<BoxCollider>();
    aim.multiplyer = 8.0f;

    UIManager& ui = *hud.ui;
    ui.myLevelMAnager = level;
    ui.mySaveLoadmgr = save;

    save->ShotMgr = shooting;
    save->myUIManager = &ui;
    save->myLvlMgr = level;
    save->objectCreator = models;
    save->AllGunsTypes = hud.guns;
    save->LastSavedData->GameLevel = o.startLevel;
    save->LastSavedData->BonusFinished = o.bonusFinished;

    level->myObjConstructor = models;
    level->ObjectCreator = models;
    level->myDestrMgr = destroy;
    level->destroyManager = destroy;
    level->myShootMgr = shooting;
    level->ShootingManager = shooting;
    level->myUIMAnager = &ui;
    level->saveLoadManager = save;

    shooting->NormalSet->radius = 0.3f;
    shooting->NormalSet->power = 1.5f;
    for (ProjSets* s : {shooting->ExploSet.get(), shooting->GranadeSet.get()}) {
      s->radius = 0.5f;
      s->power = 3.0f;
    }
    shooting->ShotGunSet->radius = 0.25f;
    shooting->MachGunSet->radius = 0.2f;
    shooting->MachGunSet->assignPSX = AsingPhysics::OnlyFake;
    shooting->myLevelManager = level;
    shooting->mysaveLoadMgr = save;
    shooting->AimManager = &aim;
    shooting->myUIAimSystem = &aim;
    shooting->ballTrajectory = &trajectory;
    shooting->objectConstructor = models;
    shooting->destroyManager = destroy;
    shooting->myUIMAnager = &ui;
    shooting->myCameraShaker = &shaker;
    destroy->AimController = &aim;

    game = &scene.CreateObject("GameManager").AddComponent<GameManager>();
    game->destrManager = destroy;
    game->myAimController = &aim;
    game->ShootingMgr = shooting;
    game->myUIMAnager = &ui;
    game->SaveLoadManager = save;
    game->myLevelManager = level;
    game->ObjectCreator = models;

    bot = &scene.CreateObject("Bot").AddComponent<LoopBot>();
    bot->aim = &aim;
    bot->ui = &ui;
    bot->level = level;
    bot->models = models;
    bot->camera = camera;
    bot->aimBase = &bounds.transform();
    scene.EndConstruction();
  }
};

}  // namespace kestrabo::test
