/*
 * Maps each voxel cell to a group and a slot in that group's dense instance array, and keeps the
 * two in step as cells come and go. Put, Drop and Hide change a cell's place. What they or Reshade
 * rewrite is gathered as one slot range per group for the backend, until ChangesTaken clears it
 * for the groups handed over. Each group's bounding box is updated by counting and is worked out
 * again only when read after losing an edge.
 */
#include "engine/render/detail/VoxelInstanceCache.h"

#include <algorithm>
#include <cstring>

#include "engine/render/VoxelOcclusionGrid.h"
#include "engine/render/detail/Serial.h"

namespace engine::detail {

namespace {

Vector3 Position(const InstanceData& d) {
  return {d.row0[3], d.row1[3], d.row2[3]};
}

// The squared lengths of the three axes together, as the frame's shadow
// view reckons a caster's reach.
float Size2(const InstanceData& d) {
  // Each column of the three rows is one axis, so an unscaled instance gives 3 and a uniform scale
  // of 2 gives 12.
  float sum = 0.0f;
  for (int c = 0; c < 3; ++c) sum += d.row0[c] * d.row0[c] + d.row1[c] * d.row1[c] + d.row2[c] * d.row2[c];
  return sum;
}

}  // namespace

VoxelInstanceCache::VoxelInstanceCache(const std::shared_ptr<VoxelOcclusionGrid>& grid)
    : grid_(grid), raw_(grid.get()), cellCount_(grid->cellCount()) {
  // Address space only: the table is touched as it grows, never copied.
  places_.reserve(static_cast<size_t>(cellCount_));
}

VoxelInstanceCache::Place& VoxelInstanceCache::At(int cell) {
  const auto c = static_cast<size_t>(cell);
  // Grows by half at least, capped at the grid's cell count: 100 places asked for cell 100 become
  // 150. The cell must lie below cellCount_, or the index after the resize runs past the table.
  if (c >= places_.size())
    places_.resize(std::min(static_cast<size_t>(cellCount_), std::max(c + 1, places_.size() + places_.size() / 2)));
  return places_[c];
}

void VoxelInstanceCache::Put(int cell, const Key& key, const InstanceData& data) {
  Place& place = At(cell);
  if (place.group >= 0) {
    Group& g = groups_[static_cast<size_t>(place.group)];
    if (g.key == key) {
      InstanceData& kept = g.data[place.slot];
      if (std::memcmp(&kept, &data, sizeof(InstanceData)) == 0) return;
      // The old values must leave the box counts before they are overwritten, and the new ones
      // join afterwards.
      g.Leave(kept);
      kept = data;
      g.Extend(data);
      g.Changed(place.slot);
      return;
    }
    Drop(cell);
  } else if (place.group == kHidden) {
    place.group = kNone;
    --hiddenCount_;
  }
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.key == key; });
  if (it == groups_.end()) {
    Group g;
    g.key = key;
    g.id = NextSerial();
    groups_.push_back(std::move(g));
    // push_back may have moved the groups, so the iterator is taken again. Places hold indices
    // into groups_, so groups must keep their order, even when empty.
    it = groups_.end() - 1;
  }
  Group& g = *it;
  // An empty group has nothing to recount. Clearing the mark lets Extend start the box afresh from
  // this one instance.
  if (g.data.empty()) g.stale_ = false;
  place.group = static_cast<int32_t>(it - groups_.begin());
  place.slot = static_cast<uint32_t>(g.data.size());
  g.data.push_back(data);
  g.cells.push_back(cell);
  g.Extend(data);
  g.Changed(place.slot);
}

// Call it only for a kept cell, since its group number is used as an index directly.
void VoxelInstanceCache::Reshade(int cell, uint32_t neighbours) {
  const Place place = PlaceOf(cell);
  Group& g = groups_[static_cast<size_t>(place.group)];
  uint32_t& flags = g.data[place.slot].flags;
  // Bit 0 stays and the neighbour mask sits above it: flags 1 with mask 5 become 11.
  const uint32_t now = (flags & 1u) | neighbours << 1;
  if (flags == now) return;
  flags = now;
  g.Changed(place.slot);
}

void VoxelInstanceCache::Drop(int cell) {
  if (static_cast<size_t>(cell) >= places_.size()) return;
  Place& place = places_[static_cast<size_t>(cell)];
  if (place.group == kHidden) {
    place.group = kNone;
    --hiddenCount_;
    return;
  }
  if (place.group < 0) return;
  Group& g = groups_[static_cast<size_t>(place.group)];
  const uint32_t slot = place.slot;
  g.Leave(g.data[slot]);
  // The last instance fills the gap, so a group stays one dense run.
  const auto last = static_cast<uint32_t>(g.data.size() - 1);
  if (slot != last) {
    g.data[slot] = g.data[last];
    g.cells[slot] = g.cells[last];
    places_[static_cast<size_t>(g.cells[slot])].slot = slot;
    g.Changed(slot);
  }
  g.data.pop_back();
  g.cells.pop_back();
  // The range must not reach past the shortened array. With five instances and [4, 5) changed,
  // dropping slot 4 leaves [4, 4), which becomes the empty range 0, 0.
  g.changedEnd = std::min(g.changedEnd, static_cast<uint32_t>(g.data.size()));
  if (g.changedFirst >= g.changedEnd) g.changedFirst = g.changedEnd = 0;
  place.group = kNone;
}

void VoxelInstanceCache::Hide(int cell) {
  // Dropping first takes back an earlier hidden mark, so hiding a cell twice counts it once.
  Drop(cell);
  At(cell).group = kHidden;
  ++hiddenCount_;
}

void VoxelInstanceCache::ChangesTaken() {
  for (Group& g : groups_)
    if (g.handed) {
      g.handed = false;
      g.changedFirst = g.changedEnd = 0;
    }
}

void VoxelInstanceCache::Group::Changed(uint32_t slot) {
  // Equal ends mean nothing has changed. Otherwise the one range widens to cover both: slots 3 and
  // 7 give [3, 8), untouched ones between included.
  if (changedFirst == changedEnd) {
    changedFirst = slot;
    changedEnd = slot + 1;
    return;
  }
  changedFirst = std::min(changedFirst, slot);
  changedEnd = std::max(changedEnd, slot + 1);
}

void VoxelInstanceCache::Group::Reset(const InstanceData& d) const {
  lo_ = hi_ = Position(d);
  largest2_ = Size2(d);
  for (int a = 0; a < 3; ++a) atLo_[a] = atHi_[a] = 1;
  atLargest_ = 1;
}

void VoxelInstanceCache::Group::Count(const InstanceData& d) const {
  const Vector3 p = Position(d);
  for (int a = 0; a < 3; ++a) {
    if (p[a] < lo_[a])
      lo_[a] = p[a], atLo_[a] = 1;
    else if (p[a] == lo_[a])
      ++atLo_[a];
    if (p[a] > hi_[a])
      hi_[a] = p[a], atHi_[a] = 1;
    else if (p[a] == hi_[a])
      ++atHi_[a];
  }
  const float s = Size2(d);
  if (s > largest2_)
    largest2_ = s, atLargest_ = 1;
  else if (s == largest2_)
    ++atLargest_;
}

void VoxelInstanceCache::Group::Extend(const InstanceData& d) {
  if (stale_) return;
  if (data.size() == 1)
    Reset(d);
  else
    Count(d);
}

void VoxelInstanceCache::Group::Leave(const InstanceData& d) {
  if (stale_) return;
  const Vector3 p = Position(d);
  for (int a = 0; a < 3; ++a) {
    // The count falls only for an instance lying exactly on that side. When the last one goes, the
    // next extent is unknown without a pass over the group.
    if (p[a] == lo_[a] && --atLo_[a] == 0) stale_ = true;
    if (p[a] == hi_[a] && --atHi_[a] == 0) stale_ = true;
  }
  if (Size2(d) == largest2_ && --atLargest_ == 0) stale_ = true;
}

void VoxelInstanceCache::Group::Recount() const {
  if (!stale_) return;
  stale_ = false;
  if (data.empty()) return;
  Reset(data.front());
  // Reset has counted the first instance already and the loop meets it again, so the counts start
  // from zero.
  for (int a = 0; a < 3; ++a) atLo_[a] = atHi_[a] = 0;
  atLargest_ = 0;
  for (const InstanceData& d : data) Count(d);
}

const Vector3& VoxelInstanceCache::Group::lo() const {
  Recount();
  return lo_;
}
const Vector3& VoxelInstanceCache::Group::hi() const {
  Recount();
  return hi_;
}
float VoxelInstanceCache::Group::largest2() const {
  Recount();
  return largest2_;
}

}  // namespace engine::detail
