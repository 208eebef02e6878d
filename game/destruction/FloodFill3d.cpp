#include "game/destruction/FloodFill3d.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Waits.h"
#include "game/audio/SoundManager.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/SaveLoadManager.h"
#include "game/shooting/CameraShake.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/VoxelCube.h"
#include "game/voxels/VoxelGrid.h"

namespace kestrabo {

using engine::Vector3;
using engine::Vector3Int;

detail::VoxelComponents FloodFill3d::myResultGrounded;
detail::VoxelComponents FloodFill3d::myResultAllUnsorted;
std::vector<VoxelCube*> FloodFill3d::allDisconectedVoxels;
std::vector<VoxelCube*> FloodFill3d::allGroundedVoxels;
Vector3 FloodFill3d::CameraDirNorm{0.0f};
engine::Ref<SaveLoadManager> FloodFill3d::mySaveLoadManagerStatic;
engine::Ref<engine::Camera> FloodFill3d::myCameraStatic;
engine::Template FloodFill3d::TextObjectStatic;
int FloodFill3d::minDisconecVoxBonusStatic = 20;
const FloodFill3d* FloodFill3d::settingsFrom_ = nullptr;
detail::ComponentSearch FloodFill3d::search_;
std::vector<Vector3Int> FloodFill3d::cells_;
std::vector<int> FloodFill3d::order_;

void FloodFill3d::Awake() {
  settingsFrom_ = this;
  mySaveLoadManagerStatic = mySaveLoadMgr;
  myCameraStatic = myCamera;
  TextObjectStatic = TextObject;
  minDisconecVoxBonusStatic = minDisconecVoxBonus;
}

void FloodFill3d::OnDestroy() {
  // The voxels of the lists die with this scene; the next scene's first
  // search fills them anew. A newer instance that has woken already keeps its own.
  if (settingsFrom_ == this) ClearStatics();
}

void FloodFill3d::ClearStatics() {
  settingsFrom_ = nullptr;
  myResultGrounded.Clear();
  myResultAllUnsorted.Clear();
  allDisconectedVoxels.clear();
  allGroundedVoxels.clear();
  CameraDirNorm = Vector3(0.0f);
  mySaveLoadManagerStatic.reset();
  myCameraStatic.reset();
  TextObjectStatic = {};
  minDisconecVoxBonusStatic = 20;
}

void FloodFill3d::Update() {
  if (TestFloodFill) {
    TestFloodFill = false;
    if (OConstructor && OConstructor->voxelDatabase) {
      GiveMeStaticVoxels3DCoords(*OConstructor, cells_);
      FloodFill3D(OConstructor->voxelDatabase->VoxelGridSize, cells_);
      engine::Log::Write("destruction", "all Count " + std::to_string(myResultAllUnsorted.size()));
    }
  }
  if (SpecialTestFloodFill) {
    SpecialTestFloodFill = false;
    if (TestModelParent && OConstructor && OConstructor->voxelDatabase) {
      std::vector<VoxelCube*> found;
      TestModelParent->gameObject().GetComponentsInChildren<VoxelCube>(found, true);
      cells_.clear();
      for (VoxelCube* v : found) {
        cells_.push_back(v->vector3DPosition);
        if (v->vector3DPosition.y == 0)
          engine::Log::Write("destruction", fmt::format("Gotcha {} ({}, {}, {})", v->gameObject().name,
                                                        v->vector3DPosition.x, v->vector3DPosition.y,
                                                        v->vector3DPosition.z));
      }
      FloodFill3D(OConstructor->voxelDatabase->VoxelGridSize, cells_);
      engine::Log::Write("destruction", "all Count " + std::to_string(myResultAllUnsorted.size()));
    }
  }
}

void FloodFill3d::FloodFill3D(const Vector3Int& GridSize, std::vector<Vector3Int>& All3DPixels) {
  search_.Run(GridSize, All3DPixels, myResultAllUnsorted);
  All3DPixels.clear();
}

void FloodFill3d::GiveMeStaticVoxels3DCoords(const ObjectConstructor& ObjConstructor, std::vector<Vector3Int>& cells) {
  cells.clear();
  for (const VoxelCube* v : ObjConstructor.AllVoxels)
    if (v->isModel && v->isStatic) cells.push_back(v->vector3DPosition);
}

Vector3 FloodFill3d::CameraDirNormalized(const ObjectConstructor& ObjConstructor) {
  const engine::Camera* camera = myCameraStatic.get();
  const engine::Runtime& rt = ObjConstructor.runtime();
  if (!camera && rt.hasRenderer()) camera = rt.renderer().mainCamera();
  if (!camera) return Vector3(0.0f);
  Vector3 forward = camera->transform().Forward();
  forward.y = 0.0f;
  const float length = glm::length(forward);
  return length > 1e-6f ? forward / length : Vector3(0.0f);
}

float FloodFill3d::NearestPointOnLine(const Vector3& linePnt, const Vector3& lineDir, const Vector3& pnt) {
  const float length = glm::length(lineDir);
  if (length <= 0.0f) return 0.0f;
  return glm::dot(pnt - linePnt, lineDir / length);
}

VoxelCube* FloodFill3d::VoxelAt(const ObjectConstructor& ObjConstructor, const Vector3Int& cell) {
  // The pool lists its voxels by cell id; the map is the fallback for any
  // other arrangement.
  if (ObjConstructor.voxelDatabase) {
    const Vector3Int grid = ObjConstructor.voxelDatabase->VoxelGridSize;
    const int32_t id = VoxelCellId(grid, cell);
    if (id >= 0 && static_cast<size_t>(id) < ObjConstructor.AllVoxels.size()) {
      VoxelCube* v = ObjConstructor.AllVoxels[static_cast<size_t>(id)];
      if (v && v->vector3DPosition == cell) return v;
    }
  }
  auto it = ObjConstructor.AllVoxelsDict.find(cell);
  return it == ObjConstructor.AllVoxelsDict.end() ? nullptr : it->second;
}

engine::Routine FloodFill3d::GetDisconnected(CameraShake* camShake, DestroyManager* DestrMGR,
                                             Vector3 /*HitVoxelPosition*/, ObjectConstructor* ObjConstructor,
                                             VoxelAction /*AssignPhysics*/, VoxelAction AssignFakePhysics) {
  if (!ObjConstructor || !ObjConstructor->voxelDatabase) co_return;

  // Frame 1: the parts of what stands now.
  CameraDirNorm = CameraDirNormalized(*ObjConstructor);
  GiveMeStaticVoxels3DCoords(*ObjConstructor, cells_);
  FloodFill3D(ObjConstructor->voxelDatabase->VoxelGridSize, cells_);
  co_await engine::NextFrame{};

  // Frame 2: the largest stays, the others are listed for release and the
  // large ones pay before anything falls.
  allGroundedVoxels.clear();
  allDisconectedVoxels.clear();
  search_.LargestFirst(myResultAllUnsorted, order_);
  if (!order_.empty()) {
    myResultGrounded.AssignOne(myResultAllUnsorted, order_.front());
    for (size_t k = 1; k < order_.size(); ++k) {
      const auto part = myResultAllUnsorted[order_[k]];
      Vector3 sum(0.0f);
      int found = 0;
      for (const Vector3Int& cell : part) {
        VoxelCube* v = VoxelAt(*ObjConstructor, cell);
        if (!v) continue;
        allDisconectedVoxels.push_back(v);
        sum += v->WorldPosition;
        ++found;
      }
      const int n = static_cast<int>(part.size());
      if (n >= minDisconecVoxBonusStatic && found > 0)
        DestroyManager::PayBonus(ObjConstructor->scene(), TextObjectStatic, myCameraStatic.get(),
                                 mySaveLoadManagerStatic.get(), sum / static_cast<float>(found), n);
    }
    for (const Vector3Int& cell : myResultGrounded[0])
      if (VoxelCube* v = VoxelAt(*ObjConstructor, cell)) allGroundedVoxels.push_back(v);
  }
  co_await engine::NextFrame{};

  // Frame 3: the release order is the list's order, largest part first.
  co_await engine::NextFrame{};

  // Frame 4 on: the first voxel alone, then about seven batches two frames apart.
  const int everyX = std::max(static_cast<int>(allDisconectedVoxels.size()) / 7, 1);
  if (!allDisconectedVoxels.empty() && DestrMGR) {
    if (camShake) DestrMGR->StartRoutine(camShake->StartShaking(2.0f));
    if (SoundManager::instance) DestrMGR->StartRoutine(SoundManager::instance->StartRumbling(2.0f));
  }
  int counter = 0;
  // By index: the list stays the shared one, and a search started meanwhile
  // may replace it.
  for (size_t i = 0; i < allDisconectedVoxels.size(); ++i) {
    if (AssignFakePhysics) AssignFakePhysics(allDisconectedVoxels[i]);
    if (counter % everyX == 0) {
      co_await engine::NextFrame{};
      co_await engine::NextFrame{};
    }
    counter += 1;
  }
  co_await engine::NextFrame{};
}

}  // namespace kestrabo
