#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/destruction/detail/Prefault.h"
#include "game/destruction/detail/VoxelComponents.h"

namespace kestrabo::detail {

// Splits a set of grid cells into face-connected components with a
// depth-first flood fill, producing exactly the order of the plain
// hash-set-and-stack fill:
//  - a component starts at the earliest input cell not taken yet;
//  - cells enter a component in the order they are popped, and a taken cell
//    pushes its neighbours x-1, x+1, y-1, y+1, z+1, z-1 (so z-1 pops first).
// Instead of hash sets it keeps the cells still to take as a bit grid, one
// row of bits along x per (y, z), with a border of empty rows and bits that
// spares the bounds tests. For the usual grids a row is one machine word and
// the whole grid stays in the first-level cache. The buffers are reused, so
// a search repeated every quarter second allocates nothing once warm.
//
// Cells outside the grid and repeated cells are ignored.
class ComponentSearch {
 public:
  // Grids up to this many cells per axis; coordinates are packed in 10 bits.
  static constexpr int kMaxAxis = 1022;

  void Run(const engine::Vector3Int& gridSize, std::span<const engine::Vector3Int> cells, VoxelComponents& out);

  // Order of the components for the grounded choice: largest first and,
  // among equal sizes, the later-discovered first (what a stable sort by
  // size followed by a reversal gives).
  void LargestFirst(const VoxelComponents& components, std::vector<int>& order);

  // Readies the scratch for searches of up to `cells` cells, a budget's
  // worth at a time (see Prefault); true once ready.
  bool Prefault(size_t cells, size_t& budgetBytes) {
    const bool starts = detail::Prefault(starts_, cells, startsDone_, budgetBytes);
    return detail::Prefault(stack_, cells + 1, stackDone_, budgetBytes) && starts;
  }

 private:
  struct Cell {
    int32_t row;     // (y + 1) * (Z + 2) + z + 1
    uint32_t coord;  // x | y << 10 | z << 20; the bit in the row is x + 1
  };
  void Prepare(const engine::Vector3Int& gridSize);
  void FillOneWordRows(std::span<const Cell> starts, VoxelComponents& out);
  void FillWideRows(std::span<const Cell> starts, VoxelComponents& out);

  engine::Vector3Int grid_{0};
  int32_t rowsPerLayer_ = 0;  // Z + 2
  uint32_t wordsPerRow_ = 0;
  bool usable_ = false;
  bool prepared_ = false;
  std::vector<uint64_t> live_;  // cells present and not taken yet
  std::vector<Cell> starts_;    // the input cells in order, first places only
  std::vector<Cell> stack_;
  std::vector<uint64_t> keys_;
  Prefaulted startsDone_;
  Prefaulted stackDone_;
};

}  // namespace kestrabo::detail
