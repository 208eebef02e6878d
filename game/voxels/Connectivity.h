#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/voxels/VoxModel.h"
#include "game/voxels/VoxScene.h"

namespace kestrabo {

// Face-connected parts of a model (the game drops every part that is not
// joined to the largest one, so a level model must be a single part).
int CountParts(const VoxModel& model);

// "n voxels at (x, y, z)" for each part but the largest, in game axes
// (y up), for the message that refuses a model.
std::string DescribeStrayParts(const VoxModel& model);

// Removes every voxel outside the largest part; returns how many went.
int KeepLargestPart(VoxModel& model);

// The face-connected parts of a scene of any extent: the part of each cell
// (parallel to its cells) and the size of each part.
struct SceneParts {
  std::vector<uint32_t> partOf;
  std::vector<int64_t> sizes;
  uint32_t largest = 0;  // the part with the most cells; the first of equals
};
SceneParts FindParts(const VoxScene& scene);

}  // namespace kestrabo
