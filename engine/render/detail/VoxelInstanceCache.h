#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/render/FrameData.h"

namespace engine {
class Mesh;
class Material;
class Transform;
class VoxelOcclusionGrid;
}  // namespace engine

namespace engine::detail {

// The instances of one voxel grid's standing, visible voxels, kept from
// frame to frame and rewritten only for the cells the grid reports changed.
// They are grouped as they are drawn, and each group is kept in its parent's
// space, so turning the model moves one matrix per group, not every voxel.
class VoxelInstanceCache {
 public:
  struct Key {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    const Transform* parent = nullptr;  // only compared, and read while the group has members
    int layer = 0;
    bool castShadows = true;
    friend bool operator==(const Key&, const Key&) = default;
  };

  struct Group {
    Key key;
    uint64_t id = 0;  // for the backend's copy; never reused
    std::vector<InstanceData> data;
    std::vector<int32_t> cells;  // the cell of each instance
    // Instances rewritten since the backend last took them: [changedFirst, changedEnd).
    uint32_t changedFirst = 0, changedEnd = 0;
    bool handed = false;  // to the backend in the frame being drawn

    // The box of the instances' positions and their largest squared axis
    // lengths summed, in the parent's space (what the shadow view must hold).
    const Vector3& lo() const;
    const Vector3& hi() const;
    float largest2() const;

   private:
    friend class VoxelInstanceCache;
    void Extend(const InstanceData& d);
    // A position or size that may have set the box leaves: recount later.
    void Leave(const InstanceData& d);
    void Changed(uint32_t slot);
    void Recount() const;
    void Reset(const InstanceData& d) const;
    void Count(const InstanceData& d) const;
    // The box, and how many instances lie on each of its sides and have
    // the largest size: it needs recounting only once a side loses its last.
    mutable Vector3 lo_{0.0f}, hi_{0.0f};
    mutable float largest2_ = 0.0f;
    mutable int atLo_[3] = {0, 0, 0}, atHi_[3] = {0, 0, 0};
    mutable int atLargest_ = 0;
    mutable bool stale_ = false;
  };

  VoxelInstanceCache(const std::shared_ptr<VoxelOcclusionGrid>& grid);

  VoxelOcclusionGrid* grid() const { return grid_.expired() ? nullptr : raw_; }
  bool sameGrid(const VoxelOcclusionGrid* grid) const { return grid == raw_ && !grid_.expired(); }

  // The cell's instance, kept in the group of `key` (moved there if it was
  // in another).
  void Put(int cell, const Key& key, const InstanceData& data);
  // A kept cell's neighbours changed: its neighbour mask, in its flags.
  void Reshade(int cell, uint32_t neighbours);
  // The cell has no kept instance any more.
  void Drop(int cell);
  // Nor is it drawn: its registered renderer is skipped as enclosed.
  void Hide(int cell);
  bool kept(int cell) const { return PlaceOf(cell).group >= 0; }
  int hiddenCount() const { return hiddenCount_; }

  std::vector<Group>& groups() { return groups_; }
  const std::vector<Group>& groups() const { return groups_; }
  // The backend has the groups handed to it as they are now; the others
  // keep their changes until they are drawn.
  void ChangesTaken();

 private:
  std::weak_ptr<VoxelOcclusionGrid> grid_;
  VoxelOcclusionGrid* raw_ = nullptr;
  std::vector<Group> groups_;
  static constexpr int32_t kNone = -1, kHidden = -2;
  struct Place {
    int32_t group = kNone;  // or kHidden
    uint32_t slot = 0;      // in the group
  };
  Place PlaceOf(int cell) const {
    const auto c = static_cast<size_t>(cell);
    return c < places_.size() ? places_[c] : Place{};
  }
  // Grown as cells are first met: the cells of a level's model are met
  // while it is built, a layer a frame, so no frame pays for the whole grid.
  Place& At(int cell);

  int cellCount_ = 0;
  std::vector<Place> places_;
  int hiddenCount_ = 0;
};

}  // namespace engine::detail
