#include "game/voxels/UserModelCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/voxels/Connectivity.h"

namespace kestrabo {

namespace {

// Moves the voxels to the corner of their own box and shrinks the size to it.
void Crop(VoxModel& m) {
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (const VoxVoxel& v : m.voxels) {
    const int c[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
  }
  for (VoxVoxel& v : m.voxels) v = {uint8_t(v.x - lo[0]), uint8_t(v.y - lo[1]), uint8_t(v.z - lo[2]), v.colorIndex};
  m.size = {hi[0] - lo[0] + 1, hi[1] - lo[1] + 1, hi[2] - lo[2] + 1};
}

// Scales by num / den on every axis: voxel coordinate c goes to c * num / den,
// which keeps face neighbours in the same or neighbouring cells, so a
// connected model stays connected.
void Shrink(VoxModel& m, int num, int den) {
  struct Cell {
    uint32_t key;
    uint8_t colour;
  };
  auto scaled = [&](int c) { return c * num / den; };
  const int sx = scaled(m.size.x - 1) + 1, sy = scaled(m.size.y - 1) + 1, sz = scaled(m.size.z - 1) + 1;
  std::vector<Cell> cells;
  cells.reserve(m.voxels.size());
  for (const VoxVoxel& v : m.voxels) {
    const uint32_t key =
        uint32_t(scaled(v.x)) + uint32_t(sx) * (uint32_t(scaled(v.y)) + uint32_t(sy) * uint32_t(scaled(v.z)));
    cells.push_back({key, v.colorIndex});
  }
  std::sort(cells.begin(), cells.end(),
            [](const Cell& a, const Cell& b) { return a.key != b.key ? a.key < b.key : a.colour < b.colour; });
  std::vector<VoxVoxel> out;
  for (size_t i = 0; i < cells.size();) {
    // The colour most voxels of this cell had; the lower index on a tie.
    size_t best = i, bestRun = 0, j = i;
    while (j < cells.size() && cells[j].key == cells[i].key) {
      size_t k = j;
      while (k < cells.size() && cells[k].key == cells[i].key && cells[k].colour == cells[j].colour) ++k;
      if (k - j > bestRun) best = j, bestRun = k - j;
      j = k;
    }
    const uint32_t key = cells[i].key;
    out.push_back({uint8_t(key % uint32_t(sx)), uint8_t((key / uint32_t(sx)) % uint32_t(sy)),
                   uint8_t(key / (uint32_t(sx) * uint32_t(sy))), cells[best].colour});
    i = j;
  }
  m.voxels = std::move(out);
  m.size = {sx, sy, sz};
}

}  // namespace

UserModelFit FitUserModel(VoxModel model, const engine::Vector3Int& grid) {
  UserModelFit r;
  if (model.voxels.empty()) {
    r.error = "holds no voxel";
    return r;
  }
  int lowest = 255;
  for (const VoxVoxel& v : model.voxels) lowest = std::min(lowest, int(v.z));
  if (lowest > 0) {
    r.error = fmt::format("does not stand on the floor: its lowest voxel is {} layer{} above the bottom of its box",
                          lowest, lowest == 1 ? "" : "s");
    return r;
  }
  // A cell listed twice would leave a voxel that can never be knocked off,
  // so the level could never end.
  std::vector<uint32_t> cells;
  cells.reserve(model.voxels.size());
  for (const VoxVoxel& v : model.voxels) cells.push_back(uint32_t(v.x) | uint32_t(v.y) << 8 | uint32_t(v.z) << 16);
  std::sort(cells.begin(), cells.end());
  if (auto twice = std::adjacent_find(cells.begin(), cells.end()); twice != cells.end()) {
    r.error = fmt::format("lists the voxel at ({}, {}, {}) twice", *twice & 0xff, (*twice >> 8) & 0xff, *twice >> 16);
    return r;
  }
  // Cropped first, so the part search spans the voxels rather than the
  // declared box; the message names cells as the player's editor shows them.
  VoxModel cropped = model;
  Crop(cropped);
  if (const int parts = CountParts(cropped); parts != 1) {
    r.error = fmt::format("is {} separate parts, not one; the game would drop all but the largest: {}", parts,
                          DescribeStrayParts(model));
    return r;
  }
  model = std::move(cropped);

  // Width, height and depth as the game stands it: the file's x, z and y.
  const int extent[3] = {model.size.x, model.size.z, model.size.y};
  const int room[3] = {grid.x, grid.y, grid.z};
  int num = 1, den = 1;  // the scale, the tightest axis's room over its extent
  for (int i = 0; i < 3; ++i)
    if (int64_t(room[i]) * den < int64_t(num) * extent[i]) num = room[i], den = extent[i];
  if (num < den) {
    if (int64_t(num) * kMaxShrink < den) {
      r.error = fmt::format(
          "is {} x {} x {} (width x height x depth) and would have to shrink to under 1/{} of its size to fit the "
          "{} x {} x {} grid; make it smaller",
          extent[0], extent[1], extent[2], kMaxShrink, grid.x, grid.y, grid.z);
      return r;
    }
    const size_t before = model.voxels.size();
    Shrink(model, num, den);
    r.notes.push_back(
        fmt::format("is {} x {} x {}, larger than the {} x {} x {} grid: scaled down to {} x {} x {} ({} of "
                    "its {} voxels)",
                    extent[0], extent[1], extent[2], grid.x, grid.y, grid.z, model.size.x, model.size.z, model.size.y,
                    model.voxels.size(), before));
  }
  if (model.modelsInFile > 1) r.notes.push_back(fmt::format("holds {} models; the first is used", model.modelsInFile));
  r.model = std::move(model);
  return r;
}

}  // namespace kestrabo
