#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/math/MathTypes.h"

namespace kestrabo {

// The cell ids of the model grid: x runs fastest, then z, then y, so one
// horizontal layer holds X * Z consecutive ids.
inline int32_t VoxelCellId(const engine::Vector3Int& grid, const engine::Vector3Int& cell) {
  return cell.x + grid.x * (cell.z + grid.z * cell.y);
}

inline engine::Vector3Int VoxelCellCoordinate(const engine::Vector3Int& grid, int32_t id) {
  return {id % grid.x, id / (grid.x * grid.z), (id / grid.x) % grid.z};
}

struct Vector3IntHash {
  size_t operator()(const engine::Vector3Int& v) const noexcept {
    const uint64_t h = (uint64_t(uint32_t(v.x)) * 73856093u) ^ (uint64_t(uint32_t(v.y)) * 19349663u) ^
                       (uint64_t(uint32_t(v.z)) * 83492791u);
    return std::hash<uint64_t>{}(h);
  }
};

}  // namespace kestrabo
