#include "game/voxels/SOVoxelDatabaseIndexes.h"

namespace kestrabo {

SOVoxelDatabaseIndexes::SOVoxelDatabaseIndexes() {
  // A fresh database carries the identity order of 100 models.
  newOrder.reserve(100);
  for (int32_t i = 0; i < 100; ++i) newOrder.push_back(i);
}

}  // namespace kestrabo
