/*
 * Groups voxels that touch face to face, so contact along an edge or corner alone does not join
 * them. The three model functions share one flood fill over a dense table of cells, which gives
 * each voxel a part number; they then count the parts, describe the smaller ones or remove them.
 * The scene function needs no such table: it joins neighbours found in the sorted cell list
 * through a union-find forest, so its memory grows with the number of cells rather than the
 * extent.
 */
#include "game/voxels/Connectivity.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace kestrabo {

namespace {

// Labels each voxel with its part; returns the number of parts.
int Label(const VoxModel& m, std::vector<int>& partOf) {
  const int X = m.size.x, Y = m.size.y, Z = m.size.z;
  // Every voxel must lie inside the model's size, since its coordinates index this table
  // unchecked. With size 4 x 3 x 2, voxel (1, 2, 1) lands at 1 + 4 * (2 + 3 * 1) = 21.
  std::vector<int> cell(size_t(X) * Y * Z, -1);  // voxel index per cell
  auto at = [&](int x, int y, int z) { return size_t(x) + size_t(X) * (size_t(y) + size_t(Y) * size_t(z)); };
  for (size_t i = 0; i < m.voxels.size(); ++i) cell[at(m.voxels[i].x, m.voxels[i].y, m.voxels[i].z)] = int(i);
  partOf.assign(m.voxels.size(), -1);
  int parts = 0;
  std::vector<int> stack;
  for (size_t seed = 0; seed < m.voxels.size(); ++seed) {
    if (partOf[seed] >= 0) continue;
    partOf[seed] = parts;
    stack.push_back(int(seed));
    while (!stack.empty()) {
      const VoxVoxel v = m.voxels[size_t(stack.back())];
      stack.pop_back();
      const int n[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
      for (const auto& d : n) {
        const int x = v.x + d[0], y = v.y + d[1], z = v.z + d[2];
        if (x < 0 || y < 0 || z < 0 || x >= X || y >= Y || z >= Z) continue;
        const int j = cell[at(x, y, z)];
        if (j >= 0 && partOf[size_t(j)] < 0) {
          // Marked when pushed, not when popped, so a voxel reached from several sides enters the
          // stack once.
          partOf[size_t(j)] = parts;
          stack.push_back(j);
        }
      }
    }
    ++parts;
  }
  return parts;
}

}  // namespace

int CountParts(const VoxModel& model) {
  std::vector<int> partOf;
  return Label(model, partOf);
}

std::string DescribeStrayParts(const VoxModel& model) {
  std::vector<int> partOf;
  const int parts = Label(model, partOf);
  std::vector<int> sizes(size_t(parts), 0);
  std::vector<size_t> first(size_t(parts), 0);
  // Walking backwards leaves the lowest voxel index of each part in first.
  for (size_t i = partOf.size(); i-- > 0;) {
    ++sizes[size_t(partOf[i])];
    first[size_t(partOf[i])] = i;
  }
  // Of equal parts the lowest number wins, here and in KeepLargestPart, so the parts described are
  // the ones that would be removed.
  const int largest = int(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
  std::string out;
  for (int p = 0; p < parts; ++p) {
    if (p == largest) continue;
    const VoxVoxel& v = model.voxels[first[size_t(p)]];
    // The file's z axis is up, so y and z swap places for game axes.
    out += fmt::format("{}{} voxels at ({}, {}, {})", out.empty() ? "" : "; ", sizes[size_t(p)], v.x, v.z, v.y);
  }
  return out;
}

int KeepLargestPart(VoxModel& model) {
  std::vector<int> partOf;
  const int parts = Label(model, partOf);
  // An empty or single-part model returns untouched, without being cropped. Past this point kept
  // holds at least one voxel, which the bounds below rely on.
  if (parts <= 1) return 0;
  std::vector<int> sizes(size_t(parts), 0);
  for (int p : partOf) ++sizes[size_t(p)];
  const int largest = int(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
  std::vector<VoxVoxel> kept;
  for (size_t i = 0; i < model.voxels.size(); ++i)
    if (partOf[i] == largest) kept.push_back(model.voxels[i]);
  const int removed = int(model.voxels.size() - kept.size());
  // Crop to what is left and put it back on the floor.
  uint8_t lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (const VoxVoxel& v : kept) {
    const uint8_t c[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
  }
  for (VoxVoxel& v : kept) v.x = uint8_t(v.x - lo[0]), v.y = uint8_t(v.y - lo[1]), v.z = uint8_t(v.z - lo[2]);
  // Both bounds are inclusive: voxels at x 5 to 9 move to 0 to 4 and give a width of 5.
  model.size = {hi[0] - lo[0] + 1, hi[1] - lo[1] + 1, hi[2] - lo[2] + 1};
  model.voxels = std::move(kept);
  return removed;
}

SceneParts FindParts(const VoxScene& scene) {
  // The cells are sorted by place, so for each of the three axes one walk
  // finds every pair of face neighbours: the neighbour's key is the cell's
  // plus a fixed step, and those targets come in the same order.
  const std::vector<uint64_t>& cells = scene.cells;
  const size_t n = cells.size();
  std::vector<uint32_t> parent(n);
  for (size_t i = 0; i < n; ++i) parent[i] = uint32_t(i);
  // Each step also points the visited cell at its grandparent, which shortens later walks.
  auto root = [&](uint32_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  struct Axis {
    uint64_t step;
    int (*coordinate)(uint64_t);
    int extent;
  };
  const Axis axes[3] = {{1, VoxScene::X, scene.size.x},
                        {uint64_t(1) << VoxScene::kAxisBits, VoxScene::Y, scene.size.y},
                        {uint64_t(1) << (2 * VoxScene::kAxisBits), VoxScene::Z, scene.size.z}};
  for (const Axis& a : axes) {
    size_t j = 0;
    for (size_t i = 0; i < n; ++i) {
      // A cell on the far face has no neighbour along this axis, and stepping its key could carry
      // into the next axis's bits.
      if (a.coordinate(cells[i]) + 1 >= a.extent) continue;
      const uint64_t target = VoxScene::KeyOf(cells[i]) + a.step;
      while (j < n && VoxScene::KeyOf(cells[j]) < target) ++j;
      if (j < n && VoxScene::KeyOf(cells[j]) == target) {
        const uint32_t ri = root(uint32_t(i)), rj = root(uint32_t(j));
        // The lower index stays root: joining roots 3 and 7 sets parent[7] to 3.
        if (ri != rj) parent[std::max(ri, rj)] = std::min(ri, rj);
      }
    }
  }
  SceneParts parts;
  parts.partOf.resize(n);
  // UINT32_MAX marks a root without a number yet; parts are numbered in order of their first cell.
  std::vector<uint32_t> label(n, UINT32_MAX);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t r = root(uint32_t(i));
    if (label[r] == UINT32_MAX) {
      label[r] = uint32_t(parts.sizes.size());
      parts.sizes.push_back(0);
    }
    parts.partOf[i] = label[r];
    ++parts.sizes[label[r]];
  }
  for (uint32_t p = 0; p < parts.sizes.size(); ++p)
    if (parts.sizes[p] > parts.sizes[parts.largest]) parts.largest = p;
  return parts;
}

}  // namespace kestrabo
