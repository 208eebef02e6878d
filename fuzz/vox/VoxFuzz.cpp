// Feeds arbitrary bytes to the .vox reader and, when it accepts them, to
// the database builder and to the check of a player's own model; whatever
// the reader accepts must be a sound model, and whatever the check passes
// must fit the grid as one part standing on its floor.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/voxels/Connectivity.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/UserModelCheck.h"
#include "game/voxels/VoxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrabo;
  const VoxReadResult r = ReadVox(std::span<const uint8_t>(data, size));
  if (!r) {
    if (r.error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const VoxModel& m = *r.model;
  if (m.voxels.empty()) std::abort();
  for (const VoxVoxel& v : m.voxels)
    if (v.colorIndex == 0 || v.x >= m.size.x || v.y >= m.size.y || v.z >= m.size.z) std::abort();
  const engine::Vector3Int grid(40, 40, 40);
  const VoxelDataResult built = BuildVoxelData(m, grid);
  if (built.data) {
    const VoxelData& d = *built.data;
    if (d.ModelVoxels.size() != m.voxels.size() || d.ModelUVsX.size() != d.ModelVoxels.size()) std::abort();
    for (size_t i = 0; i < d.ModelVoxels.size(); ++i) {
      if (d.ModelVoxels[i] >= grid.x * grid.y * grid.z) std::abort();
      if (i > 0 && d.ModelVoxels[i] <= d.ModelVoxels[i - 1]) std::abort();
      if (d.ModelUVsX[i] > 10000 || d.ModelUVsY[i] > 10000) std::abort();
    }
  } else if (built.error.empty()) {
    std::abort();
  }
  const UserModelFit fit = FitUserModel(m, grid);
  if (fit) {
    const VoxModel& f = fit.model;
    if (f.voxels.empty() || f.size.x > grid.x || f.size.z > grid.y || f.size.y > grid.z) std::abort();
    if (CountParts(f) != 1 || !BuildVoxelData(f, grid).data) std::abort();
  } else if (fit.error.empty()) {
    std::abort();
  }
  return 0;
}
