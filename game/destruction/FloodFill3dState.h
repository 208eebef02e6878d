#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/MathTypes.h"
#include "game/destruction/detail/ComponentSearch.h"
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
};

}  // namespace kestrabo
