#pragma once
#include <vector>

#include "game/voxels/RowVoxels.h"

namespace kestrabo {

// A group of rows of a model slice; part of the model vocabulary.
class RowGroup {
 public:
  std::vector<RowVoxels> myRowsList;
};

}  // namespace kestrabo
