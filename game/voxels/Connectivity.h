#pragma once
#include <string>

#include "game/voxels/VoxModel.h"

namespace kestrabo {

// Face-connected parts of a model (the game drops every part that is not
// joined to the largest one, so a level model must be a single part).
int CountParts(const VoxModel& model);

// "n voxels at (x, y, z)" for each part but the largest, in game axes
// (y up), for the message that refuses a model.
std::string DescribeStrayParts(const VoxModel& model);

// Removes every voxel outside the largest part; returns how many went.
int KeepLargestPart(VoxModel& model);

}  // namespace kestrabo
