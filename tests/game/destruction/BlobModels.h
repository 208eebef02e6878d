#pragma once
// Random voxel models for the flood-fill tests and benchmarks: a few smooth
// bumps over the grid, of which the cells with the highest score stand, so
// the model is a set of lumps with ragged borders and loose bits.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/random/Random.h"

namespace kestrabo::fixtures {

// `count` standing cells of `grid`, listed in ascending cell id
// (x + X * (z + Z * y)), the order in which the model builder lists voxels.
// `speckle` is the weight of the per-cell noise: high values give ragged
// borders with many loose cells, low ones smooth lumps.
inline std::vector<engine::Vector3Int> BlobModel(const engine::Vector3Int& grid, int count, uint32_t seed,
                                                 int bumps = 6, float speckle = 0.15f) {
  using engine::Vector3;
  using engine::Vector3Int;
  engine::Random random(seed);
  struct Bump {
    Vector3 centre;
    float radius;
  };
  std::vector<Bump> list;
  for (int i = 0; i < bumps; ++i)
    list.push_back({Vector3(random.Range(0.0f, float(grid.x)), random.Range(0.0f, float(grid.y)),
                            random.Range(0.0f, float(grid.z))),
                    random.Range(2.0f, 0.35f * float(std::max({grid.x, grid.y, grid.z})))});

  const int cells = grid.x * grid.y * grid.z;
  std::vector<float> score(static_cast<size_t>(cells));
  for (int y = 0; y < grid.y; ++y)
    for (int z = 0; z < grid.z; ++z)
      for (int x = 0; x < grid.x; ++x) {
        float s = 0.0f;
        for (const Bump& b : list) {
          Vector3 d = Vector3(float(x), float(y), float(z)) - b.centre;
          s += std::exp(-glm::dot(d, d) / (b.radius * b.radius));
        }
        score[static_cast<size_t>(x + grid.x * (z + grid.z * y))] = s + speckle * random.value();
      }
  std::vector<int> ids(static_cast<size_t>(cells));
  std::iota(ids.begin(), ids.end(), 0);
  count = std::clamp(count, 0, cells);
  std::nth_element(ids.begin(), ids.begin() + count, ids.end(), [&](int a, int b) {
    return score[static_cast<size_t>(a)] != score[static_cast<size_t>(b)]
               ? score[static_cast<size_t>(a)] > score[static_cast<size_t>(b)]
               : a < b;
  });
  ids.resize(static_cast<size_t>(count));
  std::sort(ids.begin(), ids.end());
  std::vector<Vector3Int> out;
  out.reserve(ids.size());
  for (int id : ids) out.push_back({id % grid.x, id / (grid.x * grid.z), (id / grid.x) % grid.z});
  return out;
}

}  // namespace kestrabo::fixtures
