#pragma once
#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/destruction/detail/Prefault.h"

namespace kestrabo::detail {

// A list of components, each a list of grid cells, stored flat: one buffer
// of cells and the offset where each component starts. The buffers only
// grow, so a search repeated every quarter second allocates nothing.
class VoxelComponents {
 public:
  int size() const { return static_cast<int>(starts_.size()); }
  bool empty() const { return starts_.empty(); }
  int totalCells() const { return static_cast<int>(used_); }

  std::span<const engine::Vector3Int> operator[](int i) const {
    assert(i >= 0 && i < size());
    size_t begin = starts_[static_cast<size_t>(i)];
    size_t end = i + 1 < size() ? starts_[static_cast<size_t>(i) + 1] : used_;
    return {cells_.data() + begin, end - begin};
  }
  int sizeOf(int i) const { return static_cast<int>((*this)[i].size()); }

  void Clear() {
    used_ = 0;
    starts_.clear();
  }
  // Starts a new component; the cells added next belong to it.
  void Open() { starts_.push_back(static_cast<uint32_t>(used_)); }
  void Add(const engine::Vector3Int& cell) {
    if (used_ == cells_.size())
      cells_.push_back(cell);
    else
      cells_[used_] = cell;
    ++used_;
  }
  // Replaces the content with one component of `from`.
  void AssignOne(const VoxelComponents& from, int i) {
    Clear();
    Open();
    for (const engine::Vector3Int& c : from[i]) Add(c);
  }

  // Direct writing for the search: room for `cells` more cells, components
  // opened with OpenAt at the write position, then Commit with the end.
  engine::Vector3Int* BeginWrite(int cells) {
    if (cells_.size() < used_ + static_cast<size_t>(cells)) cells_.resize(used_ + static_cast<size_t>(cells));
    return cells_.data() + used_;
  }
  void OpenAt(const engine::Vector3Int* at) { starts_.push_back(static_cast<uint32_t>(at - cells_.data())); }
  void Commit(const engine::Vector3Int* end) { used_ = static_cast<size_t>(end - cells_.data()); }

  // Readies room for `cells` cells, a budget's worth at a time (see Prefault).
  bool Prefault(size_t cells, size_t& budgetBytes) { return detail::Prefault(cells_, cells, cellsDone_, budgetBytes); }

 private:
  std::vector<engine::Vector3Int> cells_;  // the first used_ are valid
  std::vector<uint32_t> starts_;
  size_t used_ = 0;
  Prefaulted cellsDone_;
};

}  // namespace kestrabo::detail
