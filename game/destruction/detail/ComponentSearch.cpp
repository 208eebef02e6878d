#include "game/destruction/detail/ComponentSearch.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <functional>

#include "game/voxels/ModelManifest.h"

namespace kestrabo::detail {

using engine::Vector3Int;

// The manifest refuses any grid this search cannot pack.
static_assert(ComponentSearch::kMaxAxis == kMaxGridAxis);

namespace {
constexpr uint32_t kStepX = 1u;
constexpr uint32_t kStepY = 1u << 10;
constexpr uint32_t kStepZ = 1u << 20;
constexpr uint32_t kAxisMask = (1u << 10) - 1u;

Vector3Int Unpack(uint32_t p) {
  return {static_cast<int>(p & kAxisMask), static_cast<int>((p >> 10) & kAxisMask), static_cast<int>(p >> 20)};
}
uint32_t BitOf(uint32_t coord) {
  return (coord & kAxisMask) + 1u;
}
}  // namespace

void ComponentSearch::Prepare(const Vector3Int& gridSize) {
  if (!prepared_ || gridSize != grid_) {
    prepared_ = true;
    grid_ = gridSize;
    usable_ = gridSize.x > 0 && gridSize.y > 0 && gridSize.z > 0 && gridSize.x <= kMaxAxis && gridSize.y <= kMaxAxis &&
              gridSize.z <= kMaxAxis;
    live_.clear();
    if (!usable_) return;
    rowsPerLayer_ = gridSize.z + 2;
    wordsPerRow_ = (static_cast<uint32_t>(gridSize.x) + 2u + 63u) / 64u;
    live_.resize(static_cast<size_t>(rowsPerLayer_) * static_cast<size_t>(gridSize.y + 2) * wordsPerRow_);
  }
  // A finished fill has taken every cell already; clearing anyway keeps
  // each search independent of the last for a few kilobytes of writes.
  std::fill(live_.begin(), live_.end(), uint64_t{0});
}

void ComponentSearch::Run(const Vector3Int& gridSize, std::span<const Vector3Int> cells, VoxelComponents& out) {
  out.Clear();
  Prepare(gridSize);
  // A grid we cannot hold has no cell inside it.
  if (!usable_) return;

  uint64_t* const live = live_.data();
  const uint32_t words = wordsPerRow_;
  if (starts_.size() < cells.size()) starts_.resize(cells.size());
  Cell* const firstStart = starts_.data();
  Cell* lastStart = firstStart;
  // Neighbouring input cells mostly share a row word; it is kept in a
  // register until the next cell lies elsewhere, so consecutive cells do not
  // wait on each other's store.
  uint32_t held = UINT32_MAX;
  uint64_t heldBits = 0;
  for (const Vector3Int& c : cells) {
    if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= grid_.x || c.y >= grid_.y || c.z >= grid_.z) continue;
    const int32_t row = (c.y + 1) * rowsPerLayer_ + c.z + 1;
    const uint32_t bit = static_cast<uint32_t>(c.x) + 1u;
    const uint32_t at = static_cast<uint32_t>(row) * words + (bit >> 6);
    if (at != held) {
      if (held != UINT32_MAX) live[held] = heldBits;
      held = at;
      heldBits = live[at];
    }
    const uint64_t mask = uint64_t{1} << (bit & 63u);
    if (heldBits & mask) continue;  // repeated cell: only its first place counts
    heldBits |= mask;
    *lastStart++ = {row,
                    static_cast<uint32_t>(c.x) | static_cast<uint32_t>(c.y) << 10 | static_cast<uint32_t>(c.z) << 20};
  }
  if (held != UINT32_MAX) live[held] = heldBits;
  const std::span<const Cell> starts(firstStart, lastStart);
  if (stack_.size() < starts.size() + 1) stack_.resize(starts.size() + 1);
  if (words == 1)
    FillOneWordRows(starts, out);
  else
    FillWideRows(starts, out);
}

// A stack fill that takes a cell when it is popped and pushes x-1, x+1, y-1,
// y+1, z+1, z-1 visits cells exactly like a recursive fill that tries the
// neighbours the other way round (z-1 first): whatever the last push reaches
// is finished before the entry below it pops. The recursive form runs here
// with the path held on a stack, so no cell enters it twice and no popped
// entry is stale; on each return to a cell its still-open neighbours are
// read afresh from the bit grid, where the cells reached meanwhile are gone.
//
// The first still-open neighbour is found with plain branches in the order
// z-1, z+1, y+1, y-1, x+1, x-1: on the long straight runs of a solid model
// they are predicted, and the walk runs ahead of its loads.

// Rows of one word (grids up to 62 cells along x): the cell's bit mask is
// carried along the walk and serves the four rows around it directly.
void ComponentSearch::FillOneWordRows(std::span<const Cell> starts, VoxelComponents& out) {
  uint64_t* const live = live_.data();
  const int32_t layer = rowsPerLayer_;
  Cell* const bottom = stack_.data();
  engine::Vector3Int* write = out.BeginWrite(static_cast<int>(starts.size()));

  for (const Cell& start : starts) {
    int32_t row = start.row;
    uint32_t coord = start.coord;
    uint64_t m = uint64_t{1} << BitOf(coord);
    if (!(live[row] & m)) continue;
    out.OpenAt(write);
    live[row] &= ~m;
    *write++ = Unpack(coord);
    Cell* top = bottom;  // the cells below the current one on the path
    for (;;) {
      const uint64_t here = live[row];
      int32_t dRow;
      uint32_t dCoord;
      uint64_t next = m;
      if (live[row - 1] & m) {
        dRow = -1;
        dCoord = 0u - kStepZ;
      } else if (live[row + 1] & m) {
        dRow = 1;
        dCoord = kStepZ;
      } else if (live[row + layer] & m) {
        dRow = layer;
        dCoord = kStepY;
      } else if (live[row - layer] & m) {
        dRow = -layer;
        dCoord = 0u - kStepY;
      } else if (here & (m << 1)) {
        dRow = 0;
        dCoord = kStepX;
        next = m << 1;
      } else if (here & (m >> 1)) {
        dRow = 0;
        dCoord = 0u - kStepX;
        next = m >> 1;
      } else {
        // Dead end: back to the cell below on the path.
        if (top == bottom) break;
        --top;
        row = top->row;
        coord = top->coord;
        m = uint64_t{1} << BitOf(coord);
        continue;
      }
      *top++ = {row, coord};
      row += dRow;
      coord += dCoord;
      m = next;
      live[row] &= ~m;
      *write++ = Unpack(coord);
    }
  }
  out.Commit(write);
}

// Any row width: the same walk, addressing each cell's word and bit.
void ComponentSearch::FillWideRows(std::span<const Cell> starts, VoxelComponents& out) {
  uint64_t* const live = live_.data();
  const uint32_t words = wordsPerRow_;
  const int32_t layer = rowsPerLayer_;
  auto word = [live, words](int32_t row, uint32_t bit) -> uint64_t& {
    return live[static_cast<uint32_t>(row) * words + (bit >> 6)];
  };
  auto test = [&](int32_t row, uint32_t bit) { return (word(row, bit) >> (bit & 63u)) & 1u; };
  auto take = [&](int32_t row, uint32_t bit) { word(row, bit) &= ~(uint64_t{1} << (bit & 63u)); };

  Cell* const bottom = stack_.data();
  engine::Vector3Int* write = out.BeginWrite(static_cast<int>(starts.size()));

  for (const Cell& start : starts) {
    if (!test(start.row, BitOf(start.coord))) continue;
    out.OpenAt(write);
    int32_t row = start.row;
    uint32_t coord = start.coord;
    take(row, BitOf(coord));
    *write++ = Unpack(coord);
    Cell* top = bottom;
    for (;;) {
      const uint32_t bit = BitOf(coord);
      int32_t dRow;
      uint32_t dCoord;
      if (test(row - 1, bit)) {
        dRow = -1;
        dCoord = 0u - kStepZ;
      } else if (test(row + 1, bit)) {
        dRow = 1;
        dCoord = kStepZ;
      } else if (test(row + layer, bit)) {
        dRow = layer;
        dCoord = kStepY;
      } else if (test(row - layer, bit)) {
        dRow = -layer;
        dCoord = 0u - kStepY;
      } else if (test(row, bit + 1)) {
        dRow = 0;
        dCoord = kStepX;
      } else if (test(row, bit - 1)) {
        dRow = 0;
        dCoord = 0u - kStepX;
      } else {
        if (top == bottom) break;
        --top;
        row = top->row;
        coord = top->coord;
        continue;
      }
      *top++ = {row, coord};
      row += dRow;
      coord += dCoord;
      take(row, BitOf(coord));
      *write++ = Unpack(coord);
    }
  }
  out.Commit(write);
}

void ComponentSearch::LargestFirst(const VoxelComponents& components, std::vector<int>& order) {
  // One key per component, size above discovery index: sorting the keys
  // descending gives largest first and, among equal sizes, the later first.
  const int n = components.size();
  keys_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    keys_[static_cast<size_t>(i)] = static_cast<uint64_t>(components.sizeOf(i)) << 32 | static_cast<uint32_t>(i);
  std::sort(keys_.begin(), keys_.end(), std::greater<uint64_t>());
  order.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    order[static_cast<size_t>(i)] = static_cast<int>(keys_[static_cast<size_t>(i)] & 0xFFFFFFFFu);
}

}  // namespace kestrabo::detail
