/*
 * Sets up a runtime whose scene holds an ObjectConstructor wired to a database that starts without
 * models. A test adds models first and then calls Build, or drives the constructor's routines
 * itself through RunToEnd, which steps the runtime until they finish. The fixture and the
 * constructor share one database object, so models added after construction are still found.
 */
#pragma once
// A small scene around an ObjectConstructor: the grid anchor box, the two
// parents, three material variations and a database of hand-made models.
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/common/GameLayers.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/VoxelTemplate.h"

namespace kestrabo::test {

struct ConstructorFixture {
  static constexpr GameLayers kLayers{};  // the game scene's table
  static constexpr int kStaticLayer = kLayers.Static;

  // The default grid has 4 * 6 * 3 = 72 cells with 4 * 3 = 12 ids to a layer; several tests rely
  // on these numbers.
  explicit ConstructorFixture(engine::Vector3Int grid = {4, 6, 3}, float voxelSize = 0.5f) {
    kLayers.Apply(engine::PhysicsWorld::Of(runtime));
    auto db = std::make_shared<SOVoxelDatabaseIndexes>();
    db->VoxelGridSize = grid;
    db->voxelSize = voxelSize;
    database = db;

    engine::Scene& scene = runtime.scene();
    engine::SceneObject& anchor = scene.CreateObject("CreatedInBBox");
    anchor.transform().SetPosition({1.0f, 2.0f, -3.0f});
    auto& box = anchor.AddComponent<engine::BoxCollider>();
    // The corner is the position less half the size: 1 - 2, 2 - 1 and -3 - 3. The grid is anchored
    // there.
    box.SetSize({4.0f, 2.0f, 6.0f});  // minimum corner (-1, 1, -6)
    box.SetEnabled(false);
    gridParent = &scene.CreateObject("VoxelsGrid").transform();
    modelParent = &scene.CreateObject("ModelVoxels").transform();
    constructor = &scene.CreateObject("ObjectConstructor").AddComponent<ObjectConstructor>();
    constructor->voxelDatabase = database;
    constructor->CreatedInBBox = &box;
    constructor->BoxPrefab = MakeVoxelTemplate();
    constructor->BoxParts = MakeVoxelPartsTemplate(engine::Mesh::CreateCube(1.0f));
    constructor->VoxelsGridParent = gridParent;
    constructor->ModelVoxelsParent = modelParent;
    for (int i = 0; i < 3; ++i) constructor->MaterialVariationsList.push_back(std::make_shared<engine::Material>());
  }

  // Adds a model whose voxel i gets texture coordinate (100 + i, 200 + 2 i) / 10,000.
  VoxelDataRef AddModel(std::vector<uint16_t> ids) {
    std::vector<uint16_t> us, vs;
    // Coordinates go by position in the list, not by id, and ids keep the order given, so a test
    // can pass them unsorted.
    for (size_t i = 0; i < ids.size(); ++i) {
      us.push_back(uint16_t(100 + i));
      vs.push_back(uint16_t(200 + 2 * i));
    }
    auto m = std::make_shared<VoxelData>(std::move(ids), std::move(us), std::move(vs),
                                         std::make_shared<engine::Texture>(256, 1));
    database->AllModelsVoxels.push_back(m);
    return m;
  }

  // Runs a routine on the constructor to its end; returns the frames it took.
  int RunToEnd(engine::Routine routine, int maxFrames = 1000) {
    const engine::RoutineHandle h = constructor->StartRoutine(std::move(routine));
    int frames = 0;
    // A routine that ends inside StartRoutine gives 0. One that never ends gives maxFrames and is
    // left running, so the limit keeps a test from hanging.
    while (constructor->IsRoutineRunning(h) && frames < maxFrames) {
      runtime.Step();
      ++frames;
    }
    return frames;
  }

  // Builds the pool, resets it and builds level `level`.
  void Build(int level) {
    // The pool is built once and reused by later calls. The reset has to come before the build, as
    // it clears the previous model's voxels.
    if (constructor->AllVoxels.empty()) constructor->BuildInitialVoxelGrid(0);
    RunToEnd(constructor->ResetVoxels(level));
    RunToEnd(constructor->BuildVoxelModel(level));
    constructor->UpdateCurrentVoxelsCount(level);
  }

  int ActiveModelVoxels() const {
    int n = 0;
    // The condition adds 1 or 0, so pooled voxels that are switched off do not count.
    for (VoxelCube* v : constructor->AllVoxels) n += v->gameObject().activeSelf() && v->isModel;
    return n;
  }

  engine::Runtime runtime;
  std::shared_ptr<SOVoxelDatabaseIndexes> database;
  // These pointers own nothing; they refer to objects in the runtime's scene.
  engine::Transform* gridParent = nullptr;
  engine::Transform* modelParent = nullptr;
  ObjectConstructor* constructor = nullptr;
};

}  // namespace kestrabo::test
