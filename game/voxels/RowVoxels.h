#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"

namespace kestrabo {

// One row of a model slice; part of the model vocabulary, kept for authored data.
class RowVoxels {
 public:
  int32_t Row = 0;
  std::vector<engine::Vector2Int> myVoxelList;

  explicit RowVoxels(int32_t _Row) : Row(_Row) {}
};

}  // namespace kestrabo
