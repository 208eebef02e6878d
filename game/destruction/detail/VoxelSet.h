#pragma once
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace kestrabo {
class VoxelCube;
}

namespace kestrabo::detail {

// A set of voxels that remembers the order they came in: falling voxels are
// visited in that order every frame, and membership is asked for on every
// voxel an explosion offers.
class VoxelSet {
 public:
  bool contains(VoxelCube* v) const { return members_.contains(v); }
  // False when the voxel was there already.
  bool insert(VoxelCube* v) {
    if (!members_.insert(v).second) return false;
    order_.push_back(v);
    return true;
  }
  void clear() {
    members_.clear();
    order_.clear();
    ++generation_;
  }
  // Changes on every clear: a list kept beside the set's order knows when
  // to start again.
  unsigned generation() const { return generation_; }
  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  auto begin() const { return order_.begin(); }
  auto end() const { return order_.end(); }
  const std::vector<VoxelCube*>& inOrder() const { return order_; }

 private:
  std::unordered_set<VoxelCube*> members_;
  std::vector<VoxelCube*> order_;
  unsigned generation_ = 0;
};

}  // namespace kestrabo::detail
