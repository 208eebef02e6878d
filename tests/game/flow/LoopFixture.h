#pragma once
// The game loop in a small scene built from the game scene's rigs: the
// voxel stage on a 16 x 12 x 8 grid with three little models, the progress
// record in an in-memory store, the level and shooting managers, the
// trajectory and the gameplay HUD, and the game manager running its main
// routine.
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
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Waits.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameLayers.h"
#include "game/config/BannerConfig.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/SaveLoadManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/UIManager.h"
#include "game/hud/UIPowerUpShower.h"
#include "game/scene/BannerRig.h"
#include "game/scene/FlowRig.h"
#include "game/scene/HudRig.h"
#include "game/scene/ShotRig.h"
#include "game/scene/VoxelStage.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/SOVoxelDatabaseIndexes.h"
#include "game/voxels/VoxelData.h"
#include "game/voxels/VoxelGrid.h"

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
    const kestrabo::Gun* gun = level->ShootingManager->CurProjectileType;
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
  bool banner = false;  // the level banner and the star row of the game scene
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
    VoxelStageOptions stageOptions;
    stageOptions.database = db;
    stageOptions.gridCenter = {0.0f, gridSize.y * 0.5f, 0.0f};
    stageOptions.sun = false;
    stageOptions.materials = 1;
    stageOptions.layers = layers;
    const VoxelStage stage = BuildVoxelStage(scene, stageOptions);
    FlowRig flow = BuildFlowRig(scene, {false, nullptr, layers});

    ShotRigOptions shotOptions;
    shotOptions.camera.position = {0.0f, 0.7f, -2.6f};
    shotOptions.camera.lookAt = {0.0f, 0.3f, 0.0f};
    shotOptions.aimBasePosition = {0.0f, 0.15f, 0.0f};
    shotOptions.trajectory.balls = 4;
    shotOptions.trajectory.InTime = 0.6f;
    shotOptions.projectile.radius = 0.15f;
    shotOptions.projectile.triggerRadius = 0.3f;
    shotOptions.layers = layers;
    ShotRig shot = BuildShotRig(scene, shotOptions);
    const HudRig hudRig = BuildHudRig(scene);
    hud = hudRig.hud;
    AttachSlingshot(scene, shot, shotOptions, *hudRig.canvas, *hud.aim);
    WireRigs(flow, stage, shot, hud);

    camera = shot.camera;
    models = stage.constructor;
    destroy = stage.destroyManager;
    save = flow.saveLoad;
    level = flow.levelManager;
    shooting = shot.shooting;
    save->LastSavedData->GameLevel = o.startLevel;
    save->LastSavedData->BonusFinished = o.bonusFinished;

    shooting->NormalSet->radius = 0.3f;
    shooting->NormalSet->power = 1.5f;
    for (ProjSets* s : {shooting->ExploSet.get(), shooting->GranadeSet.get()}) {
      s->radius = 0.5f;
      s->power = 3.0f;
    }
    shooting->ShotGunSet->radius = 0.25f;
    shooting->MachGunSet->radius = 0.2f;
    shooting->MachGunSet->assignPSX = AsingPhysics::OnlyFake;

    if (o.banner) BannerRig::Build(scene, *hud.root, BannerConfig{}, flow);
    game = &BuildGameManager(scene, flow, stage, shot, hud);

    bot = &scene.CreateObject("Bot").AddComponent<LoopBot>();
    bot->aim = hud.aim;
    bot->ui = hud.ui;
    bot->level = level;
    bot->models = models;
    bot->camera = camera;
    bot->aimBase = shot.aimBase;
    scene.EndConstruction();
  }
};

}  // namespace kestrabo::test
