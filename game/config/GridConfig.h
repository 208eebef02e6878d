#pragma once
#include "engine/math/MathTypes.h"

namespace kestrabo {

// The voxel grid every model shares. The model manifest written by the
// model generator carries the same numbers; the two must agree, since the
// models' cell ids are only meaningful on the grid they were made for.
struct GridConfig {
  engine::Vector3Int VoxelGridSize{40, 40, 40};  // cells along x, y (up), z; each >= 1, product <= 65,536
  float voxelSize = 0.1f;                        // world units per voxel edge, > 0
  // World position of the centre of the grid's box (the box whose minimum
  // corner anchors cell 0); with y = half the grid height the models stand
  // on the ground plane y = 0.
  engine::Vector3 center{0.0f, 2.0f, 0.0f};

  friend bool operator==(const GridConfig&, const GridConfig&) = default;
};

}  // namespace kestrabo
