#include "game/voxels/ObjectConstructor.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VoxelOcclusionGrid.h"
#include "engine/routine/Waits.h"
#include "game/common/RandomizeList.h"

namespace kestrabo {

using engine::Vector3;
using engine::Vector3Int;

namespace {
constexpr const char* kLog = "voxels";
// Voxels re-parented together during a reset.
constexpr size_t kMoverChunk = 512;
// Voxels reset in one frame at most.
constexpr size_t kResetChunk = 4096;
}  // namespace

Vector3Int ObjectConstructor::GiveMeGridCoordinate(const Vector3Int& GridSize, int index) const {
  return VoxelCellCoordinate(GridSize, index);
}

Vector3 ObjectConstructor::CellCentre(const Vector3Int& cell) const {
  return Vector3(cell) * voxelDatabase->voxelSize + offset;
}

double ObjectConstructor::RealNow() const {
  if (resetClock) return resetClock();
  if (runtime().headless()) return runtime().time().realtimeSinceStartup;
  using Clock = std::chrono::steady_clock;
  static const Clock::time_point start = Clock::now();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void ObjectConstructor::BuildInitialVoxelGrid(int /*LevelNumber*/) {
  AllVoxels.clear();
  AllVoxelsDict.clear();
  const SOVoxelDatabaseIndexes& db = *voxelDatabase;
  const float size = db.voxelSize;
  const Vector3Int grid = db.VoxelGridSize;

  const Vector3 corner = CreatedInBBox ? CreatedInBBox->bounds().min() : Vector3(0.0f);
  if (!CreatedInBBox) engine::Log::Write(kLog, "ObjectConstructor: no CreatedInBBox, the grid starts at the origin");
  offset = Vector3(size * 0.5f) + corner;

  occlusionGrid = std::make_shared<engine::VoxelOcclusionGrid>(grid);
  engine::Random& random = runtime().random();
  const int materials = static_cast<int>(MaterialVariationsList.size());
  assert(materials <= 256 && "a voxel keeps its material variation in a byte");
  AllVoxels.reserve(static_cast<size_t>(db.CellCount()));
  partCells_.clear();
  poolReset_ = false;
  int32_t id = 0;
  for (int y = 0; y < grid.y; ++y)
    for (int z = 0; z < grid.z; ++z)
      for (int x = 0; x < grid.x; ++x, ++id) {
        const Vector3Int cell(x, y, z);
        const Vector3 p = CellCentre(cell);
        engine::SceneObject& obj = scene().Instantiate(BoxPrefab, p, engine::QuaternionIdentity(), VoxelsGridParent);
        obj.transform().SetLocalScale(Vector3(size));
        VoxelCube* v = obj.GetComponent<VoxelCube>();
        templateComponents_ = obj.components().size();
        templateHasBody_ = obj.GetComponent<engine::Rigidbody>() != nullptr;
        templateHasParts_ = v->meshRenderer != nullptr;
        // Drawn now, for every cell, so that the draws stay the same whichever
        // cells a run's models use; the renderer that wears it comes later.
        if (materials > 0) v->materialVariation = static_cast<uint8_t>(random.Range(0, materials));
        v->index = id;
        v->vector3DPosition = cell;
        v->randomDirection = random.onUnitSphere();
        v->WorldPosition = p;
        AllVoxels.push_back(v);
        // A template that already carries the parts needs nothing more.
        if (v->meshRenderer) GiveParts(*v);
      }
  AllVoxelsDict.Bind(AllVoxels, grid);
}

void ObjectConstructor::GiveParts(VoxelCube& v) {
  if (!v.meshRenderer) {
    if (!BoxParts) return;
    const size_t before = v.gameObject().components().size();
    BoxParts.build(v.gameObject());
    if (!v.meshRenderer) return;
    partsComponents_ = v.gameObject().components().size() - before;
  }
  partCells_.push_back(v.index);
  // Shared, not copied: re-texturing a variation re-textures its voxels.
  if (!MaterialVariationsList.empty())
    v.meshRenderer->material = MaterialVariationsList[v.materialVariation % MaterialVariationsList.size()];
  v.meshRenderer->BindVoxelCell(occlusionGrid, v.index);
}

engine::Routine ObjectConstructor::ResetVoxels(int /*LevelNumber*/) {
  double batchStart = RealNow();
  double accumulated = 0.0;
  const double budget = 100.0;

  RandomVoxelDataList = voxelDatabase->AllModelsVoxels;
  shuffledFor_ = -1;
  CurrentModelVoxelsIds.clear();
  CurrentModelVoxelsCount = 0;

  const int staticLayer = engine::PhysicsWorld::Of(runtime()).NameToLayer("Static");
  resetMovers_.clear();  // left over only if an earlier reset was stopped
  // World to the grid parent's space, once for the whole pool.
  gridToLocal_ = VoxelsGridParent ? VoxelsGridParent->worldToLocalMatrix() : engine::Matrix4x4(1.0f);
  gridRotation_ = VoxelsGridParent ? glm::inverse(VoxelsGridParent->rotation()) : engine::QuaternionIdentity();
  gridScale_ = Vector3(voxelDatabase->voxelSize);
  // A voxel without parts was never in a model, so once the whole pool has
  // been reset it has nothing to undo: later resets visit only the cells
  // that have had a model's voxel.
  const size_t cells = poolReset_ ? partCells_.size() : AllVoxels.size();
  const bool hidden = unseen && unseen();
  poolReset_ = true;
  for (size_t i = 0; i < cells; ++i) {
    VoxelCube* v = cells == AllVoxels.size() ? AllVoxels[i] : AllVoxels[static_cast<size_t>(partCells_[i])];
    engine::SceneObject& obj = v->gameObject();
    obj.SetActive(false);
    // Voxels moved away go back to the grid parent together, a chunk at a time.
    const bool moving = v->transform().parent() != VoxelsGridParent;
    if (moving) resetMovers_.push_back(v);
    // Knocking a voxel off adds its rigid body: only then has it more
    // components than the template and its parts gave it.
    const size_t parts = v->meshRenderer && !templateHasParts_ ? partsComponents_ : 0;
    if (templateHasBody_ || obj.components().size() > templateComponents_ + parts)
      if (auto* body = obj.GetComponent<engine::Rigidbody>()) scene().Destroy(*body);
    if (v->meshRenderer) {
      v->meshRenderer->SetEnabled(false);
      v->mySphereCollider->SetEnabled(false);
      v->myBoxCollider->SetEnabled(false);
    }
    v->isModel = false;
    v->isStatic = true;
    if (staticLayer >= 0) obj.SetLayer(staticLayer);
    if (!moving) PutInCell(*v);
    // In chunks, so their time counts against the budget too.
    if (resetMovers_.size() >= kMoverChunk) ReturnMovers();

    const double now = RealNow();
    accumulated += now - batchStart;
    // Besides the time budget, a frame for every chunk of voxels, so that
    // resetting a large model never holds up one frame.
    if (accumulated >= budget || ((i + 1) % kResetChunk == 0 && !hidden)) {
      accumulated = 0.0;
      batchStart = now;
      ReturnMovers();
      co_await engine::NextFrame{};
    }
  }
  ReturnMovers();
}

void ObjectConstructor::ReturnMovers() {
  if (resetMovers_.empty()) return;
  transforms_.clear();
  for (VoxelCube* v : resetMovers_) transforms_.push_back(&v->transform());
  engine::Transform::SetParentAll(transforms_, VoxelsGridParent, false);
  for (VoxelCube* v : resetMovers_) PutInCell(*v);
  resetMovers_.clear();
}

void ObjectConstructor::PutInCell(VoxelCube& v) {
  // Grid place, no rotation, voxel size; untouched when already there, so
  // a voxel that never moved costs no transform update.
  engine::Transform& t = v.transform();
  const Vector3 local(gridToLocal_ * engine::Vector4(v.WorldPosition, 1.0f));
  if (t.localScale() != gridScale_) t.SetLocalScale(gridScale_);
  if (t.localPosition() != local || t.localRotation() != gridRotation_)
    t.SetLocalPositionAndRotation(local, gridRotation_);
}

int ObjectConstructor::ReturnNewLevel(int currentLEvelNumber) {
  const int c = static_cast<int>(RandomVoxelDataList.size());
  // A level number below zero can only come from damaged progress; it
  // plays the first model rather than indexing before the list.
  const int n = std::max(0, currentLEvelNumber);
  if (c == 0) return 0;
  if (n < c) return n;
  // One order per level number, always shuffled from database order: every
  // lookup of a level (its settings, its build, its panels) gets the same
  // model, the one its first lookup after a reset has always given.
  if (shuffledFor_ != n) {
    if (shuffledFor_ < 0)
      databaseOrder_ = RandomVoxelDataList;
    else
      RandomVoxelDataList = databaseOrder_;
    RandomizeList::Shuffle(RandomVoxelDataList, n);
    shuffledFor_ = n;
  }
  return n % c;
}

engine::Routine ObjectConstructor::BuildVoxelModel(int CurrentLevelNumber) {
  const int m = ReturnNewLevel(CurrentLevelNumber);
  CurrentModelVoxelsIds.clear();
  if (RandomVoxelDataList.empty()) {
    engine::Log::Write(kLog, "ObjectConstructor: the model database holds no model to build");
    co_return;
  }
  const VoxelDataRef model = RandomVoxelDataList[static_cast<size_t>(m)];
  CurrentModel = model;
  buildMovers_.clear();  // left over only if an earlier build was stopped
  PrepareMaterials(MaterialVariationsList, model->MyTexture);
  const bool hidden = unseen && unseen();

  const Vector3Int grid = voxelDatabase->VoxelGridSize;
  const int layerSize = grid.x * grid.z;
  const int cells = static_cast<int>(AllVoxels.size());
  // The database builder guarantees equal lists and ids inside the grid;
  // anything else is refused here rather than read past an end.
  const size_t count = std::min({model->ModelVoxels.size(), model->ModelUVsX.size(), model->ModelUVsY.size()});
  if (count != model->ModelVoxels.size())
    engine::Log::Write(kLog, "ObjectConstructor: a model's texture coordinate lists are shorter than its voxels");
  int k = 0;
  for (size_t i = 0; i < count; ++i) {
    const int id = model->ModelVoxels[i];
    if (id >= cells) {
      engine::Log::Write(kLog, fmt::format("ObjectConstructor: voxel id {} lies outside the grid", id));
      continue;
    }
    CurrentModelVoxelsIds.push_back(id);
    VoxelCube* v = AllVoxels[static_cast<size_t>(id)];
    if (!v->meshRenderer) GiveParts(*v);
    if (!v->meshRenderer) {
      engine::Log::Write(kLog, "ObjectConstructor: no BoxParts to give a model's voxel");
      co_return;
    }
    // The layer's voxels move to the model parent together, before its frame ends.
    buildMovers_.push_back(v);
    v->meshRenderer->SetEnabled(true);
    v->myBoxCollider->SetEnabled(true);
    v->mySphereCollider->SetEnabled(true);
    v->isModel = true;
    v->meshCube->SetUV({model->ModelUVsX[i] * 0.0001f, model->ModelUVsY[i] * 0.0001f});
    v->meshRenderer->SetVoxelStanding(true);
    v->gameObject().SetActive(true);
    if (k != id / layerSize) {
      ++k;
      MoveToModel();
      if (!hidden) co_await engine::NextFrame{};
    }
  }
  MoveToModel();
  co_await engine::NextFrame{};
}

void ObjectConstructor::MoveToModel() {
  transforms_.clear();
  for (VoxelCube* v : buildMovers_) transforms_.push_back(&v->transform());
  engine::Transform::SetParentAll(transforms_, ModelVoxelsParent, true);
  buildMovers_.clear();
}

void ObjectConstructor::UpdateCurrentVoxelsCount(int /*LevelNumber*/) {
  CurrentModelVoxelsCount = static_cast<int32_t>(CurrentModelVoxelsIds.size());
  BuildCurrentModelBBox(AllVoxels);
}

void ObjectConstructor::BuildCurrentModelBBox(const std::vector<VoxelCube*>& _AllVoxels) {
  if (CurrentModelVoxelsIds.empty()) {
    // No model: an empty box at the grid's origin rather than a read of a first id.
    CurrentModelBoundingBox = engine::Bounds(offset, Vector3(0.0f));
    return;
  }
  Vector3Int lo = GiveMeGridCoordinate(voxelDatabase->VoxelGridSize, CurrentModelVoxelsIds.front());
  Vector3Int hi = lo;
  for (int32_t id : CurrentModelVoxelsIds) {
    const Vector3Int& c = _AllVoxels[static_cast<size_t>(id)]->vector3DPosition;
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  const Vector3 h(voxelDatabase->voxelSize * 0.5f);
  CurrentModelBoundingBox.SetMinMax(CellCentre(lo) - h, CellCentre(hi) + h);
}

void ObjectConstructor::PrepareMaterials(std::vector<std::shared_ptr<engine::Material>>& materials,
                                         const std::shared_ptr<engine::Texture>& CurrentTexture) {
  for (auto& material : materials)
    if (material) material->SetTexture(CurrentTexture);
}

void ObjectConstructor::Update() {
  if (ShowNext) {
    ShowNext = false;
    if (!IsRoutineRunning(stepRoutine_)) stepRoutine_ = StartRoutine(StepThrough(+1));
  }
  if (ShowPrevious) {
    ShowPrevious = false;
    if (!IsRoutineRunning(stepRoutine_)) stepRoutine_ = StartRoutine(StepThrough(-1));
  }
}

engine::Routine ObjectConstructor::StepThrough(int step) {
  co_await ResetVoxels(indexTosHow);
  co_await BuildVoxelModel(indexTosHow);
  const int models = static_cast<int>(RandomVoxelDataList.size());
  const size_t voxels = indexTosHow >= 0 && indexTosHow < models
                            ? RandomVoxelDataList[static_cast<size_t>(indexTosHow)]->ModelVoxels.size()
                            : 0;
  engine::Log::Write(kLog, fmt::format("Current Index: {} Voxel Count: {}", indexTosHow, voxels));
  indexTosHow = step > 0 ? std::min(models - 1, indexTosHow + 1) : std::max(0, indexTosHow - 1);
}

}  // namespace kestrabo
