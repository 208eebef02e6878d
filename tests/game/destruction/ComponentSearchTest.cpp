/*
 * Splits sets of voxel cells into face-connected parts and compares the result with a plain flood
 * fill that serves as the reference. Results are compared as nested lists, so the order of the
 * parts and of the cells within a part counts as much as their content. Random models come from
 * fixed seeds, which lets a failure be repeated, and small hand-made sets pin down the single
 * rules. Search uses a fresh searcher for each call, while one test keeps a searcher and its
 * output across models to catch state left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/random/Random.h"
#include "game/destruction/detail/ComponentSearch.h"
#include "tests/game/destruction/BlobModels.h"
#include "tests/game/destruction/LiteralFloodFill.h"

namespace kestrabo {
namespace {

using detail::ComponentSearch;
using detail::VoxelComponents;
using engine::Vector3Int;

// Copies the cells in their stored order without sorting, so right parts in a wrong visiting order
// still fail.
std::vector<std::vector<Vector3Int>> ToLists(const VoxelComponents& c) {
  std::vector<std::vector<Vector3Int>> out;
  for (int i = 0; i < c.size(); ++i) out.emplace_back(c[i].begin(), c[i].end());
  return out;
}

std::vector<std::vector<Vector3Int>> Search(const Vector3Int& grid, const std::vector<Vector3Int>& cells) {
  ComponentSearch search;
  VoxelComponents out;
  search.Run(grid, cells, out);
  return ToLists(out);
}

struct BlobCase {
  Vector3Int grid;
  int count;
  uint32_t seed;
};

// Non-cubic grids catch a swapped stride, grids wider than 62 cells take
// the path with rows of several words; sparse models give many loose parts,
// dense ones a few big ones.
TEST(ComponentSearch, MatchesThePlainFloodFillOnRandomModels) {
  const BlobCase cases[] = {
      {{40, 40, 40}, 30000, 1}, {{40, 40, 40}, 12000, 2}, {{40, 40, 40}, 60000, 3}, {{7, 5, 9}, 150, 4},
      {{7, 5, 9}, 60, 5},       {{31, 17, 23}, 4000, 6},  {{31, 17, 23}, 900, 7},   {{1, 12, 1}, 7, 8},
      {{16, 16, 16}, 1500, 9},  {{16, 16, 16}, 400, 10},  {{70, 4, 5}, 900, 11},    {{130, 3, 6}, 1100, 12},
      {{63, 5, 5}, 800, 13},
  };
  for (const BlobCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "grid " << c.grid.x << "x" << c.grid.y << "x" << c.grid.z << " count " << c.count
                                    << " seed " << c.seed);
    std::vector<Vector3Int> cells = fixtures::BlobModel(c.grid, c.count, c.seed);
    EXPECT_EQ(Search(c.grid, cells), fixtures::LiteralFloodFill(c.grid, cells));

    // Any insertion order, not only ascending cell ids.
    engine::Random random(c.seed);
    // Shuffles from the back. Range must leave out its upper bound here, since index n would lie
    // past the end on the first pass.
    for (size_t n = cells.size(); n > 1; --n)
      std::swap(cells[n - 1], cells[static_cast<size_t>(random.Range(0, static_cast<int>(n)))]);
    EXPECT_EQ(Search(c.grid, cells), fixtures::LiteralFloodFill(c.grid, cells));
  }
}

TEST(ComponentSearch, OneSearcherReusedAcrossModelsAndGrids) {
  ComponentSearch search;
  VoxelComponents out;
  // The third grid has 9 x 14 x 6 = 756 cells, fewer than the 1800 asked for, so BlobModel fills
  // it completely. Marks left over from it would disturb the larger grid that follows.
  const Vector3Int grids[] = {{20, 20, 20}, {20, 20, 20}, {9, 14, 6}, {20, 20, 20}};
  for (uint32_t seed = 0; seed < 4; ++seed) {
    std::vector<Vector3Int> cells = fixtures::BlobModel(grids[seed], 1200 + 300 * static_cast<int>(seed), 40 + seed);
    search.Run(grids[seed], cells, out);
    EXPECT_EQ(ToLists(out), fixtures::LiteralFloodFill(grids[seed], cells)) << "pass " << seed;
  }
  // The output still holds the previous pass, so an empty model must clear it.
  search.Run({20, 20, 20}, {}, out);
  EXPECT_TRUE(out.empty());
}

TEST(ComponentSearch, ConnectsThroughFacesOnly) {
  const Vector3Int grid{4, 4, 4};
  struct Case {
    const char* name;
    Vector3Int other;
    int components;
  };
  const Case cases[] = {
      {"face x", {2, 1, 1}, 1},  {"face y", {1, 2, 1}, 1},  {"face z", {1, 1, 2}, 1}, {"edge xy", {2, 2, 1}, 2},
      {"edge xz", {2, 1, 2}, 2}, {"edge yz", {1, 2, 2}, 2}, {"corner", {2, 2, 2}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Search(grid, {{1, 1, 1}, c.other}).size(), size_t(c.components)) << c.name;
}

TEST(ComponentSearch, TakesTheLowestZNeighbourFirst) {
  // From (1,0,1) the fill pushes (2,0,1) before (1,0,0), so (1,0,0) pops first.
  auto result = Search({4, 1, 4}, {{1, 0, 1}, {1, 0, 0}, {2, 0, 1}, {3, 0, 3}});
  // (1,0,0) has the lower cell id, but (1,0,1) comes first in the input and so starts the part.
  // (3,0,3) touches none of the others.
  std::vector<std::vector<Vector3Int>> expected = {{{1, 0, 1}, {1, 0, 0}, {2, 0, 1}}, {{3, 0, 3}}};
  EXPECT_EQ(result, expected);
}

TEST(ComponentSearch, IgnoresRepeatedCellsAndCellsOutsideTheGrid) {
  const Vector3Int grid{3, 3, 3};
  // With ids counted as x + X * (z + Z * y), (3,0,0) would get id 3, the same as (0,0,1), a
  // neighbour of (0,0,0). Checking the id alone would let it in.
  std::vector<Vector3Int> cells = {{-1, 0, 0}, {0, 0, 0}, {3, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 5, 0}, {2, 2, 2}};
  std::vector<std::vector<Vector3Int>> expected = {{{0, 0, 0}, {1, 0, 0}}, {{2, 2, 2}}};
  EXPECT_EQ(Search(grid, cells), expected);
  // A grid of no cells has nothing inside it.
  EXPECT_TRUE(Search({0, 3, 3}, cells).empty());
}

TEST(ComponentSearch, LargestFirstPutsTheLaterOfEqualSizesFirst) {
  VoxelComponents c;
  const int sizes[] = {3, 5, 1, 5, 3};
  for (int s : sizes) {
    c.Open();
    for (int k = 0; k < s; ++k) c.Add({k, 0, 0});
  }
  std::vector<int> order;
  ComponentSearch().LargestFirst(c, order);
  // The result lists indexes, not sizes: the fives are at 1 and 3, giving 3, 1; the threes at 0
  // and 4, giving 4, 0; the single cell at 2 comes last.
  EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 0, 2}));
}

}  // namespace
}  // namespace kestrabo
