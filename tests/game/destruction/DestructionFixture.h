#pragma once
// A small destruction scene for the tests: the game scene's voxel stage (a
// voxel pool and a model built by the real model builder, the destroy
// manager and the part search) with its physics layers, a camera shake, a
// sound manager and a progress store.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/routine/Waits.h"
#include "game/audio/AudioSourceController.h"
#include "game/audio/SoundManager.h"
#include "game/common/GameLayers.h"
#include "game/destruction/CameraShake.h"
#include "game/destruction/DestroyManager.h"
#include "game/destruction/FloatingBonusText.h"
#include "game/destruction/FloodFill3d.h"
#include "game/destruction/SetText.h"
#include "game/economy/SaveLoadManager.h"
#include "game/scene/VoxelStage.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/VoxelCube.h"
#include "game/voxels/VoxelData.h"
#include "game/voxels/VoxelGrid.h"
#include "game/voxels/VoxelTemplate.h"

namespace kestrabo::fixtures {

// The game scene's layer table.
inline constexpr GameLayers Layers{};

// Holds routines started by a test.
struct TestHost : engine::Component {};

class DestructionFixture : public ::testing::Test {
 public:
  engine::Runtime rt;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(rt);
  std::shared_ptr<engine::PlayerPrefs> prefs{engine::PlayerPrefs::OpenInMemory()};
  std::shared_ptr<SOVoxelDatabaseIndexes> database = std::make_shared<SOVoxelDatabaseIndexes>();
  ObjectConstructor* constructor = nullptr;
  DestroyManager* destroy = nullptr;
  FloodFill3d* search = nullptr;
  CameraShake* shake = nullptr;
  engine::Camera* camera = nullptr;
  SaveLoadManager* save = nullptr;
  SoundManager* sound = nullptr;
  TestHost* host = nullptr;

  explicit DestructionFixture(engine::Vector3Int grid = {12, 12, 12}) {
    Layers.Apply(world);
    rt.SetPrefs(prefs);
    database->VoxelGridSize = grid;
    database->voxelSize = 0.1f;
    engine::Scene& scene = rt.scene();

    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.transform().SetPosition({0.6f, 0.8f, -3.0f});
    camera = &cameraObject.AddComponent<engine::Camera>();
    shake = &cameraObject.AddComponent<CameraShake>();

    sound = &scene.CreateObject("SoundManager").AddComponent<SoundManager>();
    sound->AudioSourcePrefab = {"player", [](engine::SceneObject& o) {
                                  o.AddComponent<engine::AudioSource>();
                                  o.AddComponent<AudioSourceController>();
                                }};
    sound->RumblingSound.myAudios = {engine::AudioClip::FromFloats("rumble", 1, 1000, std::vector<float>(50, 0.0f))};
    save = &scene.CreateObject("SaveLoadManager").AddComponent<SaveLoadManager>();

    // The grid's corner at the origin, nothing under it: a test lays its own ground.
    scene.BeginConstruction();
    VoxelStageOptions options;
    options.database = database;
    options.gridCenter = engine::Vector3(grid) * database->voxelSize * 0.5f;
    options.withFloor = false;
    options.sun = false;
    options.layers = Layers;
    const VoxelStage stage = BuildVoxelStage(scene, options);
    constructor = stage.constructor;
    destroy = stage.destroyManager;
    search = stage.floodFill;
    destroy->CameraShaker = shake;
    destroy->myCamera = camera;
    destroy->saveLoadMgr = save;
    search->mySaveLoadMgr = save;
    search->myCamera = camera;
    scene.EndConstruction();

    host = &scene.CreateObject("TestHost").AddComponent<TestHost>();
    constructor->BuildInitialVoxelGrid(0);
    rt.Step();
  }

  // Builds the model of these cells through the level's reset and build.
  void BuildModel(std::vector<engine::Vector3Int> cells) {
    std::vector<uint16_t> ids;
    for (const auto& c : cells) ids.push_back(static_cast<uint16_t>(VoxelCellId(database->VoxelGridSize, c)));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<uint16_t> uv(ids.size(), 0);
    database->AllModelsVoxels = {std::make_shared<VoxelData>(ids, uv, uv, nullptr)};
    destroy->ResetTrigger();
    Await(constructor->ResetVoxels(0));
    Await(constructor->BuildVoxelModel(0));
    constructor->UpdateCurrentVoxelsCount(0);
  }
  // Runs a routine on the test host to its end.
  void Await(engine::Routine r, int maxFrames = 2000) {
    auto h = host->StartRoutine(std::move(r));
    for (int i = 0; i < maxFrames && host->IsRoutineRunning(h); ++i) rt.Step();
    ASSERT_FALSE(host->IsRoutineRunning(h)) << "routine still running after " << maxFrames << " frames";
  }
  VoxelCube* At(int x, int y, int z) const {
    return constructor->AllVoxels[static_cast<size_t>(VoxelCellId(database->VoxelGridSize, {x, y, z}))];
  }
  std::vector<VoxelCube*> Voxels(const std::vector<engine::Vector3Int>& cells) const {
    std::vector<VoxelCube*> out;
    for (const auto& c : cells) out.push_back(At(c.x, c.y, c.z));
    return out;
  }
  int Standing() const {
    int n = 0;
    for (VoxelCube* v : constructor->AllVoxels) n += v->isModel && v->isStatic;
    return n;
  }
  int Money() const { return save->LastSavedData->Money; }
  // The bonus texts shown so far.
  std::vector<engine::SceneObject*> Texts() {
    std::vector<engine::SceneObject*> out;
    for (const auto& o : rt.scene().objects())
      if (o->GetComponent<SetText>() && !o->destroyPending()) out.push_back(o.get());
    return out;
  }
};

// A box of cells [from, to) on every axis.
inline std::vector<engine::Vector3Int> Box(engine::Vector3Int from, engine::Vector3Int to) {
  std::vector<engine::Vector3Int> out;
  for (int y = from.y; y < to.y; ++y)
    for (int z = from.z; z < to.z; ++z)
      for (int x = from.x; x < to.x; ++x) out.push_back({x, y, z});
  return out;
}

}  // namespace kestrabo::fixtures
