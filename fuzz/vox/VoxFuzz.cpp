// Feeds arbitrary bytes to the .vox reader and the database builder, and to
// the scene reader and the check of a player's own model. Whatever a reader
// accepts must be sound: a model inside its size, a scene of sorted, single
// cells inside its box; whatever the check passes must fit the grid as one
// part standing on its floor.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/voxels/Connectivity.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/UserModelCheck.h"
#include "game/voxels/VoxReader.h"
#include "game/voxels/VoxSceneReader.h"

namespace {

using namespace kestrabo;

const engine::Vector3Int kGrid(40, 40, 40);

void CheckModel(const VoxModel& m) {
  if (m.voxels.empty()) std::abort();
  for (const VoxVoxel& v : m.voxels)
    if (v.colorIndex == 0 || v.x >= m.size.x || v.y >= m.size.y || v.z >= m.size.z) std::abort();
  const VoxelDataResult built = BuildVoxelData(m, kGrid);
  if (built.data) {
    const VoxelData& d = *built.data;
    if (d.ModelVoxels.size() != m.voxels.size() || d.ModelUVsX.size() != d.ModelVoxels.size()) std::abort();
    for (size_t i = 0; i < d.ModelVoxels.size(); ++i) {
      if (d.ModelVoxels[i] >= kGrid.x * kGrid.y * kGrid.z) std::abort();
      if (i > 0 && d.ModelVoxels[i] <= d.ModelVoxels[i - 1]) std::abort();
      if (d.ModelUVsX[i] > 10000 || d.ModelUVsY[i] > 10000) std::abort();
    }
  } else if (built.error.empty()) {
    std::abort();
  }
}

void CheckScene(const VoxScene& s) {
  if (s.cells.empty()) std::abort();
  for (size_t i = 0; i < s.cells.size(); ++i) {
    const uint64_t c = s.cells[i];
    if (VoxScene::ColorIndexOf(c) == 0 || VoxScene::X(c) >= s.size.x || VoxScene::Y(c) >= s.size.y ||
        VoxScene::Z(c) >= s.size.z)
      std::abort();
    if (i > 0 && VoxScene::KeyOf(c) <= VoxScene::KeyOf(s.cells[i - 1])) std::abort();
  }
  const UserModelFit fit = FitUserModel(s, kGrid);
  if (fit) {
    const VoxModel& f = fit.model;
    if (f.voxels.empty() || f.size.x > kGrid.x || f.size.z > kGrid.y || f.size.y > kGrid.z) std::abort();
    bool onFloor = false;
    for (const VoxVoxel& v : f.voxels) onFloor = onFloor || v.z == 0;
    if (!onFloor || CountParts(f) != 1 || !BuildVoxelData(f, kGrid).data) std::abort();
  } else if (fit.error.empty()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const VoxReadResult r = ReadVox(bytes);
  if (r)
    CheckModel(*r.model);
  else if (r.error.empty())
    std::abort();  // a refusal always says why
  const VoxSceneResult s = ReadVoxScene(bytes);
  if (s)
    CheckScene(*s.scene);
  else if (s.error.empty())
    std::abort();
  return 0;
}
