#include "game/destruction/FloodFill3d.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Waits.h"
#include "game/audio/SoundManager.h"
#include "game/destruction/CameraShake.h"
#include "game/destruction/DestroyManager.h"
#include "game/economy/SaveLoadManager.h"
#include "game/voxels/ObjectConstructor.h"
#include "game/voxels/VoxelCube.h"
#include "game/voxels/VoxelGrid.h"

namespace kestrabo {

using engine::Vector3;
using engine::Vector3Int;

FloodFill3dState& FloodFill3d::Shared(engine::Scene& scene) {
  return scene.state().Get<FloodFill3dState>();
}

// The static search has no instance to ask, so the wired settings are copied to the shared state;
// with several instances, the last to wake supplies them.
void FloodFill3d::Awake() {
  FloodFill3dState& s = Shared(scene());
  s.settingsFrom = this;
  s.mySaveLoadManagerStatic = mySaveLoadMgr;
  s.myCameraStatic = myCamera;
  s.TextObjectStatic = TextObject;
  s.minDisconecVoxBonusStatic = minDisconecVoxBonus;
}

void FloodFill3d::OnDestroy() {
  // The voxels of the lists go with this instance's model; a newer instance
  // that has woken already keeps its own.
  FloodFill3dState& s = Shared(scene());
  if (s.settingsFrom == this) s = FloodFill3dState{};
}

void FloodFill3d::Update() {
  FloodFill3dState& s = Shared(scene());
  // From the moment a model is being built: its first search comes a
  // quarter second after play starts, and by then its buffers stand ready.
  if (OConstructor && OConstructor->CurrentModel)
    s.Prefault(OConstructor->CurrentModel->ModelVoxels.size(), kPrefaultBytesPerFrame);
  if (TestFloodFill) {
    TestFloodFill = false;
    if (OConstructor && OConstructor->voxelDatabase) {
      GiveMeStaticVoxels3DCoords(*OConstructor, s.cells);
      FloodFill3D(s, OConstructor->voxelDatabase->VoxelGridSize, s.cells);
      engine::Log::Write("destruction", "all Count " + std::to_string(s.myResultAllUnsorted.size()));
    }
  }
  if (SpecialTestFloodFill) {
    SpecialTestFloodFill = false;
    if (TestModelParent && OConstructor && OConstructor->voxelDatabase) {
      std::vector<VoxelCube*> found;
      TestModelParent->gameObject().GetComponentsInChildren<VoxelCube>(found, true);
      s.cells.clear();
      for (VoxelCube* v : found) {
        s.cells.push_back(v->vector3DPosition);
        if (v->vector3DPosition.y == 0)
          engine::Log::Write("destruction",
                             fmt::format("Gotcha {} ({}, {}, {})", v->gameObject().name, v->vector3DPosition.x,
                                         v->vector3DPosition.y, v->vector3DPosition.z));
      }
      FloodFill3D(s, OConstructor->voxelDatabase->VoxelGridSize, s.cells);
      engine::Log::Write("destruction", "all Count " + std::to_string(s.myResultAllUnsorted.size()));
    }
  }
}

// Uses up the cell list: it is empty on return, so it must be filled again before the next search.
void FloodFill3d::FloodFill3D(FloodFill3dState& state, const Vector3Int& GridSize,
                              std::vector<Vector3Int>& All3DPixels) {
  state.search.Run(GridSize, All3DPixels, state.myResultAllUnsorted);
  All3DPixels.clear();
}

void FloodFill3d::GiveMeStaticVoxels3DCoords(const ObjectConstructor& ObjConstructor, std::vector<Vector3Int>& cells) {
  cells.clear();
  // The model's voxels only: the pool holds a voxel for every cell of the
  // grid, most of them in no model, and each visit reads a voxel of its own.
  const std::vector<int32_t>& ids = ObjConstructor.CurrentModelVoxelsIds;
  cells.reserve(ids.size());
  for (const int32_t id : ids) {
    const VoxelCube* v = ObjConstructor.AllVoxels[static_cast<size_t>(id)];
    if (v->isModel && v->isStatic) cells.push_back(v->vector3DPosition);
  }
  // In grid order (y, then z, then x), each cell once, as a walk of the
  // whole grid gives them: the parts are found in that order. The builder's
  // ids ascend already.
  if (std::is_sorted(ids.begin(), ids.end(), std::less_equal<int32_t>())) return;
  auto key = [](const Vector3Int& c) { return std::tuple(c.y, c.z, c.x); };
  std::sort(cells.begin(), cells.end(), [&](const Vector3Int& a, const Vector3Int& b) { return key(a) < key(b); });
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

// Flattens the view direction to the ground and makes it length 1: (0, -0.6, 0.8) becomes (0, 0,
// 1). Without a camera, or with one looking straight up or down, the result is zero, so callers
// must not count on a unit vector.
Vector3 FloodFill3d::CameraDirNormalized(const ObjectConstructor& ObjConstructor) {
  const engine::Camera* camera = Shared(ObjConstructor.scene()).myCameraStatic.get();
  const engine::Runtime& rt = ObjConstructor.runtime();
  if (!camera && rt.hasRenderer()) camera = rt.renderer().mainCamera();
  if (!camera) return Vector3(0.0f);
  Vector3 forward = camera->transform().Forward();
  forward.y = 0.0f;
  const float length = glm::length(forward);
  return length > 1e-6f ? forward / length : Vector3(0.0f);
}

// Gives a signed distance along the line from linePnt, not a point, and it is negative behind the
// start. From the origin along (2, 0, 0), the point (3, 4, 0) gives 3. A direction of zero length
// gives 0.
float FloodFill3d::NearestPointOnLine(const Vector3& linePnt, const Vector3& lineDir, const Vector3& pnt) {
  const float length = glm::length(lineDir);
  if (length <= 0.0f) return 0.0f;
  return glm::dot(pnt - linePnt, lineDir / length);
}

int FloodFill3d::FloorLayer(const ObjectConstructor& ObjConstructor) {
  int floor = -1;
  for (const int32_t id : ObjConstructor.CurrentModelVoxelsIds) {
    const int y = ObjConstructor.AllVoxels[static_cast<size_t>(id)]->vector3DPosition.y;
    if (floor < 0 || y < floor) floor = y;
  }
  return floor;
}

int FloodFill3d::StandingPart(const detail::VoxelComponents& parts, const std::vector<int>& largestFirst,
                              int floorLayer) {
  // The largest part that stands on the floor; among equal ones, the first
  // found. Only a model with nothing left on the floor keeps its largest
  // part wherever it is: a body whose legs were shot away must fall.
  int kept = -1;
  for (int i = 0; i < parts.size(); ++i) {
    if (kept >= 0 && parts.sizeOf(i) <= parts.sizeOf(kept)) continue;
    const auto cells = parts[i];
    if (std::any_of(cells.begin(), cells.end(), [&](const Vector3Int& c) { return c.y == floorLayer; })) kept = i;
  }
  return kept >= 0 ? kept : largestFirst.front();
}

VoxelCube* FloodFill3d::VoxelAt(const ObjectConstructor& ObjConstructor, const Vector3Int& cell) {
  return ObjConstructor.AllVoxelsDict.Find(cell);
}

engine::Routine FloodFill3d::GetDisconnected(CameraShake* camShake, DestroyManager* DestrMGR,
                                             Vector3 /*HitVoxelPosition*/, ObjectConstructor* ObjConstructor,
                                             VoxelAction /*AssignPhysics*/, VoxelAction AssignFakePhysics) {
  if (!ObjConstructor || !ObjConstructor->voxelDatabase) co_return;

  // Frame 1: the parts of what stands now.
  FloodFill3dState& s = Shared(ObjConstructor->scene());
  s.CameraDirNorm = CameraDirNormalized(*ObjConstructor);
  GiveMeStaticVoxels3DCoords(*ObjConstructor, s.cells);
  FloodFill3D(s, ObjConstructor->voxelDatabase->VoxelGridSize, s.cells);
  co_await engine::NextFrame{};

  // Frame 2: the largest stays, the others are listed for release and the
  // large ones pay before anything falls.
  s.allGroundedVoxels.clear();
  s.allDisconectedVoxels.clear();
  s.search.LargestFirst(s.myResultAllUnsorted, s.order);
  if (!s.order.empty()) {
    const int kept = StandingPart(s.myResultAllUnsorted, s.order, FloorLayer(*ObjConstructor));
    s.myResultGrounded.AssignOne(s.myResultAllUnsorted, kept);
    for (const int k : s.order) {
      if (k == kept) continue;
      const auto part = s.myResultAllUnsorted[k];
      Vector3 sum(0.0f);
      int found = 0;
      for (const Vector3Int& cell : part) {
        VoxelCube* v = VoxelAt(*ObjConstructor, cell);
        if (!v) continue;
        s.allDisconectedVoxels.push_back(v);
        sum += v->WorldPosition;
        ++found;
      }
      const int n = static_cast<int>(part.size());
      if (n >= s.minDisconecVoxBonusStatic && found > 0)
        DestroyManager::PayBonus(ObjConstructor->scene(), s.TextObjectStatic, s.myCameraStatic.get(),
                                 s.mySaveLoadManagerStatic.get(), sum / static_cast<float>(found), n);
    }
    for (const Vector3Int& cell : s.myResultGrounded[0])
      if (VoxelCube* v = VoxelAt(*ObjConstructor, cell)) s.allGroundedVoxels.push_back(v);
  }
  co_await engine::NextFrame{};

  // Frame 3: the release order is the list's order, largest part first.
  co_await engine::NextFrame{};

  // Frame 4 on: the first voxel alone, then about seven batches two frames apart.
  const int everyX = std::max(static_cast<int>(s.allDisconectedVoxels.size()) / 7, 1);
  if (!s.allDisconectedVoxels.empty() && DestrMGR) {
    if (camShake) DestrMGR->StartRoutine(camShake->StartShaking(2.0f));
    if (SoundManager* sound = SoundManager::instance(ObjConstructor->runtime()).get())
      DestrMGR->StartRoutine(sound->StartRumbling(2.0f));
  }
  int counter = 0;
  // By index: the list stays the shared one, and a search started meanwhile
  // may replace it.
  for (size_t i = 0; i < s.allDisconectedVoxels.size(); ++i) {
    if (AssignFakePhysics) AssignFakePhysics(s.allDisconectedVoxels[i]);
    if (counter % everyX == 0) {
      co_await engine::NextFrame{};
      co_await engine::NextFrame{};
    }
    counter += 1;
  }
  co_await engine::NextFrame{};
}

}  // namespace kestrabo
