#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VoxelOcclusionGrid.h"
#include "game/common/RandomizeList.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/voxels/ConstructorFixture.h"

namespace kestrabo {
namespace {

using engine::Vector3;
using engine::Vector3Int;
using test::ConstructorFixture;

TEST(VoxelGrid, IdsAndCoordinatesAgreeForEveryCellOfTheDefaultGrid) {
  const Vector3Int grid = SOVoxelDatabaseIndexes().VoxelGridSize;
  const int cells = grid.x * grid.y * grid.z;
  ASSERT_LE(cells, 65536);
  for (int id = 0; id < cells; ++id) {
    const Vector3Int c = VoxelCellCoordinate(grid, id);
    ASSERT_TRUE(c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < grid.x && c.y < grid.y && c.z < grid.z) << id;
    ASSERT_EQ(VoxelCellId(grid, c), id);
  }
  EXPECT_EQ(VoxelCellCoordinate(grid, cells - 1), grid - 1);
  EXPECT_EQ(VoxelCellCoordinate(grid, grid.x * grid.z), Vector3Int(0, 1, 0));  // ids run x, then z, then y
}

TEST(ObjectConstructor, BuildsOneVoxelPerCellAtItsPlace) {
  ConstructorFixture f;
  const auto& grid = f.database->VoxelGridSize;
  const int objectsBefore = f.runtime.scene().objectCount();
  f.constructor->BuildInitialVoxelGrid(0);
  ObjectConstructor& oc = *f.constructor;
  const int cells = grid.x * grid.y * grid.z;
  ASSERT_EQ(int(oc.AllVoxels.size()), cells);
  EXPECT_EQ(f.runtime.scene().objectCount(), objectsBefore + cells);
  ASSERT_EQ(int(oc.AllVoxelsDict.size()), cells);
  EXPECT_EQ(oc.AllVoxelsDict.Find(Vector3Int(-1, 0, 0)), nullptr);
  EXPECT_EQ(oc.AllVoxelsDict.Find(grid), nullptr);
  // Anchored at the box's minimum corner (-1, 1, -6), half a voxel in.
  EXPECT_EQ(oc.offset, Vector3(-0.75f, 1.25f, -5.75f));
  std::set<int> used;
  for (int id = 0; id < cells; ++id) {
    const VoxelCube& v = *oc.AllVoxels[size_t(id)];
    ASSERT_EQ(v.index, id);
    ASSERT_EQ(v.vector3DPosition, VoxelCellCoordinate(grid, id));
    ASSERT_EQ(oc.AllVoxelsDict.Find(v.vector3DPosition), &v);
    ASSERT_EQ(v.WorldPosition, Vector3(v.vector3DPosition) * 0.5f + oc.offset);
    ASSERT_EQ(v.transform().position(), v.WorldPosition);
    ASSERT_EQ(v.transform().localScale(), Vector3(0.5f));
    ASSERT_EQ(v.transform().parent(), f.gridParent);
    ASSERT_NEAR(glm::length(v.randomDirection), 1.0f, 1e-5f);
    // No model has used the cell yet, so it has no renderer or colliders.
    ASSERT_EQ(v.meshRenderer, nullptr);
    ASSERT_EQ(v.myBoxCollider, nullptr);
    ASSERT_EQ(v.mySphereCollider, nullptr);
    ASSERT_TRUE(v.isStatic);
    used.insert(v.materialVariation);
  }
  // Every voxel draws one of the variations; with 72 cells all three appear.
  EXPECT_EQ(used, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(oc.AllVoxels.back()->vector3DPosition, grid - 1);
}

TEST(ObjectConstructor, BuildsTheModelVisibleColouredAndInPlace) {
  ConstructorFixture f;
  const VoxelDataRef model = f.AddModel({1, 5, 13, 26});
  f.Build(0);
  ObjectConstructor& oc = *f.constructor;
  EXPECT_EQ(oc.CurrentModelVoxelsIds, (std::vector<int32_t>{1, 5, 13, 26}));
  EXPECT_EQ(oc.CurrentModelVoxelsCount, 4);
  for (size_t i = 0; i < model->ModelVoxels.size(); ++i) {
    const VoxelCube& v = *oc.AllVoxels[model->ModelVoxels[i]];
    EXPECT_TRUE(v.gameObject().activeInHierarchy());
    EXPECT_TRUE(v.isModel);
    EXPECT_EQ(v.transform().parent(), f.modelParent);
    EXPECT_TRUE(v.meshRenderer->enabled());
    EXPECT_TRUE(v.myBoxCollider->enabled());
    EXPECT_TRUE(v.mySphereCollider->enabled());
    EXPECT_TRUE(v.meshRenderer->useUV());
    EXPECT_FLOAT_EQ(v.meshRenderer->uv().x, model->ModelUVsX[i] * 0.0001f);
    EXPECT_FLOAT_EQ(v.meshRenderer->uv().y, model->ModelUVsY[i] * 0.0001f);
    EXPECT_TRUE(f.constructor->occlusionGrid->standing(int(model->ModelVoxels[i])));
  }
  EXPECT_EQ(f.ActiveModelVoxels(), 4);
  for (const auto& m : oc.MaterialVariationsList) EXPECT_EQ(m->mainTexture, model->MyTexture);
  // Cells (1,0,0) .. (2,2,0): ids 1, 5 = (1,0,1), 13 = (1,1,1), 26 = (2,2,0).
  // The box encloses the cubes: half a voxel beyond the outer centres.
  const Vector3 lo = Vector3(1, 0, 0) * 0.5f + oc.offset - 0.25f;
  const Vector3 hi = Vector3(2, 2, 1) * 0.5f + oc.offset + 0.25f;
  EXPECT_EQ(oc.CurrentModelBoundingBox.min(), lo);
  EXPECT_EQ(oc.CurrentModelBoundingBox.max(), hi);
}

// The model appears one layer per frame from the bottom; empty layers below
// it cost a frame each, and ids out of order still build, only slower.
TEST(ObjectConstructor, RevealsTheModelLayerByLayer) {
  const int L = 4 * 3;  // ids per layer in the fixture's grid
  struct Case {
    const char* name;
    std::vector<uint16_t> ids;
    std::vector<int> activeAfterFrame;  // [0] right after starting, then after each frame
  };
  const std::vector<Case> cases = {
      {"from the floor", {0, 1, uint16_t(L), uint16_t(L + 1), uint16_t(2 * L)}, {3, 5, 5}},
      {"three empty layers below",
       {uint16_t(3 * L), uint16_t(3 * L + 1), uint16_t(3 * L + 2), uint16_t(4 * L), uint16_t(4 * L + 3),
        uint16_t(6 * L - 1)},
       {1, 2, 3, 4, 6, 6}},
      {"ids not ascending", {uint16_t(2 * L), 0, uint16_t(L)}, {1, 2, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConstructorFixture f;
    f.AddModel(c.ids);
    f.constructor->BuildInitialVoxelGrid(0);
    f.RunToEnd(f.constructor->ResetVoxels(0));
    const engine::RoutineHandle h = f.constructor->StartRoutine(f.constructor->BuildVoxelModel(0));
    std::vector<int> seen{f.ActiveModelVoxels()};
    while (f.constructor->IsRoutineRunning(h) && seen.size() < 50) {
      f.runtime.Step();
      if (f.constructor->IsRoutineRunning(h)) seen.push_back(f.ActiveModelVoxels());
    }
    EXPECT_EQ(seen, c.activeAfterFrame);
    EXPECT_EQ(f.ActiveModelVoxels(), int(c.ids.size()));
  }
}

TEST(ObjectConstructor, ResetPutsKnockedOffVoxelsBack) {
  ConstructorFixture f;
  f.AddModel({2, 14, 15});
  f.Build(0);
  ObjectConstructor& oc = *f.constructor;
  engine::SceneObject& falling = f.runtime.scene().CreateObject("Falling");
  // What knocking a voxel off does to it.
  VoxelCube& v = *oc.AllVoxels[14];
  v.isStatic = false;
  v.isFakeRBD = true;
  v.myBoxCollider->SetEnabled(false);
  v.mySphereCollider->SetEnabled(false);
  v.meshRenderer->SetVoxelStanding(false);
  v.transform().SetParent(&falling.transform(), true);
  v.gameObject().SetLayer(3);
  v.gameObject().AddComponent<engine::Rigidbody>();
  v.transform().SetPositionAndRotation({9, -4, 2}, engine::Quaternion(0.6f, 0.8f, 0.0f, 0.0f));
  v.transform().SetLocalScale(Vector3(0.01f));
  f.runtime.Step();

  // Headless, the whole pool is reset at once, as the routine starts.
  EXPECT_EQ(f.RunToEnd(oc.ResetVoxels(1)), 0);
  f.runtime.Step();  // the rigid body goes at the end of the frame
  EXPECT_TRUE(oc.CurrentModelVoxelsIds.empty());
  EXPECT_EQ(oc.CurrentModelVoxelsCount, 0);
  EXPECT_EQ(f.modelParent->childCount(), 0);
  EXPECT_EQ(falling.transform().childCount(), 0);
  for (const VoxelCube* c : oc.AllVoxels) {
    ASSERT_FALSE(c->gameObject().activeSelf());
    ASSERT_EQ(c->transform().parent(), f.gridParent);
    ASSERT_EQ(c->gameObject().GetComponent<engine::Rigidbody>(), nullptr);
    if (c->meshRenderer) {
      ASSERT_FALSE(c->meshRenderer->enabled());
      ASSERT_FALSE(c->myBoxCollider->enabled());
      ASSERT_FALSE(c->mySphereCollider->enabled());
    }
    ASSERT_FALSE(c->isModel);
    ASSERT_TRUE(c->isStatic);
    ASSERT_EQ(c->gameObject().layer(), ConstructorFixture::kStaticLayer);
    ASSERT_EQ(c->transform().localScale(), Vector3(0.5f));
    ASSERT_EQ(c->transform().position(), c->WorldPosition);
    ASSERT_EQ(c->transform().rotation(), engine::QuaternionIdentity());
  }
  EXPECT_TRUE(v.isFakeRBD);  // left for the next knock-off to rewrite
  // The next build finds the voxel standing again.
  f.RunToEnd(oc.BuildVoxelModel(0));
  EXPECT_TRUE(oc.occlusionGrid->standing(14));
  EXPECT_EQ(f.ActiveModelVoxels(), 3);
}

// A cell gets its renderer and colliders when a model first uses it, wearing
// the variation it drew with the pool, and keeps them for later models.
TEST(ObjectConstructor, GivesPartsToTheCellsModelsUseAndKeepsThem) {
  ConstructorFixture f;
  f.AddModel({1, 5, 13});
  f.AddModel({5, 13, 40});
  f.Build(0);
  ObjectConstructor& oc = *f.constructor;
  const engine::MeshRenderer* renderer5 = oc.AllVoxels[5]->meshRenderer;
  const size_t components5 = oc.AllVoxels[5]->gameObject().components().size();
  f.Build(1);
  EXPECT_EQ(oc.AllVoxels[5]->meshRenderer, renderer5);
  EXPECT_EQ(oc.AllVoxels[5]->gameObject().components().size(), components5);
  for (const VoxelCube* v : oc.AllVoxels) {
    const bool used = v->index == 1 || v->index == 5 || v->index == 13 || v->index == 40;
    ASSERT_EQ(v->meshRenderer != nullptr, used) << v->index;
    if (!used) continue;
    ASSERT_TRUE(v->myBoxCollider && v->mySphereCollider);
    EXPECT_EQ(v->meshRenderer->material, oc.MaterialVariationsList[v->materialVariation]);
    EXPECT_EQ(v->meshRenderer->voxelCell(), v->index);
    // Cell 1 belongs to the first model only: switched off since the reset.
    EXPECT_EQ(v->meshRenderer->enabled(), v->index != 1);
    EXPECT_EQ(v->myBoxCollider->enabled(), v->index != 1);
  }
}

// A frame for every 4,096 voxels reset; past the first reset only the cells
// models have used are visited.
TEST(ObjectConstructor, ResetSpreadsALargeModelOverFrames) {
  ConstructorFixture f(engine::Vector3Int(20, 30, 20));  // 12,000 cells
  std::vector<uint16_t> ids(4000);
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = uint16_t(i);
  f.AddModel(ids);
  f.constructor->BuildInitialVoxelGrid(0);
  EXPECT_EQ(f.RunToEnd(f.constructor->ResetVoxels(0)), 2);  // the whole pool once
  f.RunToEnd(f.constructor->BuildVoxelModel(0));
  EXPECT_EQ(f.ActiveModelVoxels(), 4000);
  EXPECT_EQ(f.RunToEnd(f.constructor->ResetVoxels(0)), 0);  // its 4,000 cells only
  EXPECT_EQ(f.ActiveModelVoxels(), 0);
  f.RunToEnd(f.constructor->BuildVoxelModel(0));
  EXPECT_EQ(f.ActiveModelVoxels(), 4000);
}

TEST(ObjectConstructor, ResetWaitsAFrameEachTimeItsTimeBudgetIsSpent) {
  ConstructorFixture f;  // 72 voxels
  f.AddModel({0});
  f.constructor->BuildInitialVoxelGrid(0);
  // A clock one second further on at every reading: the elapsed times summed
  // over voxels reach the budget of 100 after 14 voxels (1 + 2 + ... + 14).
  double clock = 0.0;
  f.constructor->resetClock = [&] { return clock++; };
  EXPECT_EQ(f.RunToEnd(f.constructor->ResetVoxels(0)), 72 / 14);
}

TEST(ObjectConstructor, ReturnNewLevelGivesOneModelPerLevelNumber) {
  ConstructorFixture f;
  for (uint16_t i = 0; i < 5; ++i) f.AddModel({i});
  f.constructor->BuildInitialVoxelGrid(0);
  ObjectConstructor& oc = *f.constructor;
  const std::vector<VoxelDataRef> databaseOrder = f.database->AllModelsVoxels;
  f.RunToEnd(oc.ResetVoxels(0));

  // The first levels come in database order, without shuffling.
  for (int n = 0; n < 5; ++n) EXPECT_EQ(oc.ReturnNewLevel(n), n);
  EXPECT_EQ(oc.RandomVoxelDataList, databaseOrder);

  // Past the end, the order is the database order shuffled with the level
  // number, however often the level looks its model up.
  std::vector<VoxelDataRef> shuffled12 = databaseOrder;
  RandomizeList::Shuffle(shuffled12, 12);
  for (int lookup = 0; lookup < 4; ++lookup) {
    EXPECT_EQ(oc.ReturnNewLevel(12), 12 % 5);
    ASSERT_EQ(oc.RandomVoxelDataList, shuffled12) << "lookup " << lookup;
  }
  // Another number in between does not leave its order behind.
  std::vector<VoxelDataRef> shuffled13 = databaseOrder;
  RandomizeList::Shuffle(shuffled13, 13);
  EXPECT_EQ(oc.ReturnNewLevel(13), 13 % 5);
  EXPECT_EQ(oc.RandomVoxelDataList, shuffled13);
  EXPECT_EQ(oc.ReturnNewLevel(12), 2);
  EXPECT_EQ(oc.RandomVoxelDataList, shuffled12);

  // A reset restores database order and the same model comes again.
  f.RunToEnd(oc.ResetVoxels(0));
  EXPECT_EQ(oc.RandomVoxelDataList, databaseOrder);
  EXPECT_EQ(oc.ReturnNewLevel(12), 2);
  EXPECT_EQ(oc.RandomVoxelDataList[2], shuffled12[2]);
}

TEST(ObjectConstructor, ReturnNewLevelStaysInsideTheList) {
  ConstructorFixture f;
  f.AddModel({0});
  f.AddModel({1});
  f.constructor->BuildInitialVoxelGrid(0);
  f.RunToEnd(f.constructor->ResetVoxels(0));
  EXPECT_EQ(f.constructor->ReturnNewLevel(-3), 0);
  EXPECT_EQ(f.constructor->ReturnNewLevel(2147483647), 1);
}

TEST(ObjectConstructor, ThePoolIsReusedForEveryLevel) {
  ConstructorFixture f;
  f.AddModel({0, 1, 2});
  f.AddModel({3, 15, 27, 28});
  f.constructor->BuildInitialVoxelGrid(0);
  const std::vector<VoxelCube*> pool = f.constructor->AllVoxels;
  const int objects = f.runtime.scene().objectCount();
  for (int level = 0; level < 6; ++level) {
    f.Build(level);
    EXPECT_EQ(f.constructor->AllVoxels, pool);
    EXPECT_EQ(f.runtime.scene().objectCount(), objects);
    const size_t expected = f.constructor->RandomVoxelDataList[size_t(level % 2)]->ModelVoxels.size();
    EXPECT_EQ(size_t(f.ActiveModelVoxels()), expected) << "level " << level;
    EXPECT_EQ(size_t(f.constructor->CurrentModelVoxelsCount), expected);
  }
}

TEST(ObjectConstructor, AnEmptyDatabaseBuildsNothing) {
  ConstructorFixture f;
  f.constructor->BuildInitialVoxelGrid(0);
  std::vector<std::string> lines;
  auto previous = engine::Log::SetSink([&](std::string_view, std::string_view line) { lines.emplace_back(line); });
  f.RunToEnd(f.constructor->ResetVoxels(0));
  f.RunToEnd(f.constructor->BuildVoxelModel(0));
  f.constructor->UpdateCurrentVoxelsCount(0);
  engine::Log::SetSink(previous);
  EXPECT_EQ(f.constructor->CurrentModelVoxelsCount, 0);
  EXPECT_EQ(f.ActiveModelVoxels(), 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no model"), std::string::npos);
}

TEST(ObjectConstructor, StepsThroughTheModelsOnRequest) {
  ConstructorFixture f;
  f.AddModel({0, 1});
  f.AddModel({4, 5, 6});
  f.constructor->BuildInitialVoxelGrid(0);
  std::vector<std::string> lines;
  auto previous = engine::Log::SetSink([&](std::string_view, std::string_view line) { lines.emplace_back(line); });
  for (int i = 0; i < 3; ++i) {
    f.constructor->ShowNext = true;
    for (int frame = 0; frame < 10; ++frame) f.runtime.Step();
  }
  f.constructor->ShowPrevious = true;
  for (int frame = 0; frame < 10; ++frame) f.runtime.Step();
  engine::Log::SetSink(previous);
  EXPECT_EQ(lines, (std::vector<std::string>{"Current Index: 0 Voxel Count: 2", "Current Index: 1 Voxel Count: 3",
                                             "Current Index: 1 Voxel Count: 3", "Current Index: 1 Voxel Count: 3"}));
  EXPECT_EQ(f.constructor->indexTosHow, 0);
  EXPECT_EQ(f.ActiveModelVoxels(), 3);
}

}  // namespace
}  // namespace kestrabo
