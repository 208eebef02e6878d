#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/MathTypes.h"
#include "game/destruction/detail/ComponentSearch.h"
#include "game/destruction/detail/Prefault.h"
#include "game/destruction/detail/VoxelComponents.h"

namespace engine {
class Camera;
}  // namespace engine

namespace kestrabo {

class FloodFill3d;
class SaveLoadManager;
class VoxelCube;

// What the part search shares within one scene: the results of the last
// search, which the destroy manager's final collapse reads, and the
// settings the scene's FloodFill3d supplied when it woke.
struct FloodFill3dState {
  // Results of the last search; kept until the next one replaces them.
  detail::VoxelComponents myResultGrounded;      // the grounded part
  detail::VoxelComponents myResultAllUnsorted;   // every part, in discovery order
  std::vector<VoxelCube*> allDisconectedVoxels;  // in release order
  std::vector<VoxelCube*> allGroundedVoxels;
  engine::Vector3 CameraDirNorm{0.0f};  // the camera's horizontal direction at the last search
  engine::Ref<SaveLoadManager> mySaveLoadManagerStatic;
  engine::Ref<engine::Camera> myCameraStatic;
  engine::Template TextObjectStatic;
  int minDisconecVoxBonusStatic = 20;

  const FloodFill3d* settingsFrom = nullptr;  // the instance whose settings these are
  // Scratch of the search, kept so a search allocates nothing once warm.
  detail::ComponentSearch search;
  std::vector<engine::Vector3Int> cells;
  std::vector<int> order;
  detail::Prefaulted cellsDone;
  detail::Prefaulted groundedDone;
  detail::Prefaulted disconnectedDone;
  bool prefaulted = false;  // all of the above ready for the model of prefaultedFor voxels
  size_t prefaultedFor = 0;

  // Readies every buffer of a search for a model of `voxels`, at most
  // `budgetBytes` of first writes a call, so that the model's first search
  // does not pay for them all in its frames.
  void Prefault(size_t voxels, size_t budgetBytes) {
    if (prefaulted && prefaultedFor >= voxels) return;
    prefaultedFor = voxels;
    bool ready = detail::Prefault(cells, voxels, cellsDone, budgetBytes);
    ready = search.Prefault(voxels, budgetBytes) && ready;
    ready = myResultAllUnsorted.Prefault(voxels, budgetBytes) && ready;
    ready = myResultGrounded.Prefault(voxels, budgetBytes) && ready;
    ready = detail::Prefault(allGroundedVoxels, voxels, groundedDone, budgetBytes) && ready;
    ready = detail::Prefault(allDisconectedVoxels, voxels, disconnectedDone, budgetBytes) && ready;
    prefaulted = ready;
  }
};

}  // namespace kestrabo
