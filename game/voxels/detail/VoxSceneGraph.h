#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/voxels/detail/VoxChunks.h"

namespace kestrabo::detail {

// A placement of the editor's scene graph: a rotation (each row one
// signed unit axis) and a translation, composed from the root down.
struct VoxPlacement {
  std::array<std::array<int, 3>, 3> rotation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  std::array<int64_t, 3> translation{0, 0, 0};

  VoxPlacement Then(const VoxPlacement& child) const;
};

// A shape the editor shows: which model, where.
struct VoxShapeInstance {
  int model = 0;
  VoxPlacement placement;
};

// What the scene graph shows, or the reason it cannot be walked.
struct VoxSceneWalk {
  bool hasGraph = false;  // false: the file holds no scene graph at all
  std::vector<VoxShapeInstance> shown;
  int hiddenShapes = 0;
  int animatedShapes = 0;  // shapes holding several models, of which the first is shown
  std::string error;
};

// Walks the transform, group and shape nodes from the root (node 0),
// leaving out hidden nodes and hidden layers. Refuses a node id missing or
// given twice, a node reached twice (a cycle or a shared child), a graph
// deeper than `maxDepth` nodes and a shape naming a model the file lacks.
VoxSceneWalk WalkVoxScene(const VoxChunkList& file, int maxDepth);

// The format's rotation byte as a matrix; false for a byte that is no rotation.
bool DecodeVoxRotation(int byte, std::array<std::array<int, 3>, 3>& rotation);

}  // namespace kestrabo::detail
