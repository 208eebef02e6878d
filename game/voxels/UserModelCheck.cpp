#include "game/voxels/UserModelCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/voxels/Connectivity.h"

namespace kestrabo {

namespace {

const char* Plural(int64_t n, const char* one, const char* many) {
  return n == 1 ? one : many;
}

// The loose parts too large to drop, the largest first.
std::vector<uint32_t> LargeLooseParts(const SceneParts& parts) {
  std::vector<uint32_t> large;
  for (uint32_t p = 0; p < parts.sizes.size(); ++p)
    if (p != parts.largest && parts.sizes[p] * kLoosePartShare >= parts.sizes[parts.largest]) large.push_back(p);
  std::stable_sort(large.begin(), large.end(), [&](uint32_t a, uint32_t b) { return parts.sizes[a] > parts.sizes[b]; });
  return large;
}

// "a part of 64 voxels at (8, 0, 0)" for each of them, where the editor
// shows its lowest cell.
std::string DescribeLargeParts(const VoxScene& s, const SceneParts& parts, const std::vector<uint32_t>& large) {
  std::vector<size_t> first(parts.sizes.size(), SIZE_MAX);
  for (size_t i = 0; i < s.cells.size(); ++i)
    if (first[parts.partOf[i]] == SIZE_MAX) first[parts.partOf[i]] = i;
  constexpr size_t kNamed = 4;
  std::string out;
  for (size_t k = 0; k < large.size() && k < kNamed; ++k) {
    const uint64_t c = s.cells[first[large[k]]];
    out += fmt::format("{}a part of {} voxel{} at ({}, {}, {})", k ? ", " : "", parts.sizes[large[k]],
                       Plural(parts.sizes[large[k]], "", "s"), s.origin.x + VoxScene::X(c), s.origin.y + VoxScene::Y(c),
                       s.origin.z + VoxScene::Z(c));
  }
  if (large.size() > kNamed) out += fmt::format(" and {} more", large.size() - kNamed);
  return fmt::format("{} {} too large to drop", out, Plural(int64_t(large.size()), "is", "are"));
}

// Moves the cells to the low corner of their own box: the model stands on
// its lowest voxel, not on the floor of the box the editor kept round it.
void SettleAndCrop(VoxScene& s) {
  int lo[3] = {VoxScene::kMaxExtent, VoxScene::kMaxExtent, VoxScene::kMaxExtent}, hi[3] = {0, 0, 0};
  for (uint64_t c : s.cells) {
    const int p[3] = {VoxScene::X(c), VoxScene::Y(c), VoxScene::Z(c)};
    for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
  }
  for (uint64_t& c : s.cells)
    c = VoxScene::Pack(VoxScene::X(c) - lo[0], VoxScene::Y(c) - lo[1], VoxScene::Z(c) - lo[2],
                       VoxScene::ColorIndexOf(c));
  s.origin = {s.origin.x + lo[0], s.origin.y + lo[1], s.origin.z + lo[2]};
  s.size = {hi[0] - lo[0] + 1, hi[1] - lo[1] + 1, hi[2] - lo[2] + 1};
}

VoxModel ModelOf(const VoxScene& s) {
  VoxModel m;
  m.size = s.size;
  m.palette = s.palette;
  m.hasPalette = s.hasPalette;
  m.modelsInFile = s.modelsInFile;
  m.voxels.reserve(s.cells.size());
  for (uint64_t c : s.cells)
    m.voxels.push_back(
        {uint8_t(VoxScene::X(c)), uint8_t(VoxScene::Y(c)), uint8_t(VoxScene::Z(c)), VoxScene::ColorIndexOf(c)});
  return m;
}

// Scales by num / den on every axis: voxel coordinate c goes to c * num / den,
// which keeps face neighbours in the same or neighbouring cells, so a
// connected model stays connected.
VoxModel Shrink(const VoxScene& s, int num, int den) {
  struct Cell {
    uint32_t key;
    uint8_t colour;
  };
  auto scaled = [&](int c) { return int(int64_t(c) * num / den); };
  const int sx = scaled(s.size.x - 1) + 1, sy = scaled(s.size.y - 1) + 1, sz = scaled(s.size.z - 1) + 1;
  std::vector<Cell> cells;
  cells.reserve(s.cells.size());
  for (uint64_t c : s.cells) {
    const uint32_t key =
        uint32_t(scaled(VoxScene::X(c))) +
        uint32_t(sx) * (uint32_t(scaled(VoxScene::Y(c))) + uint32_t(sy) * uint32_t(scaled(VoxScene::Z(c))));
    cells.push_back({key, VoxScene::ColorIndexOf(c)});
  }
  std::sort(cells.begin(), cells.end(),
            [](const Cell& a, const Cell& b) { return a.key != b.key ? a.key < b.key : a.colour < b.colour; });
  VoxModel m;
  m.palette = s.palette;
  m.hasPalette = s.hasPalette;
  m.modelsInFile = s.modelsInFile;
  m.size = {sx, sy, sz};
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
    m.voxels.push_back({uint8_t(key % uint32_t(sx)), uint8_t((key / uint32_t(sx)) % uint32_t(sy)),
                        uint8_t(key / (uint32_t(sx) * uint32_t(sy))), cells[best].colour});
    i = j;
  }
  return m;
}

std::string DroppedNote(int64_t voxels) {
  return fmt::format("dropped {} loose voxel{} that touch{} the model only by an edge or a corner, or not at all",
                     voxels, Plural(voxels, "", "s"), Plural(voxels, "es", ""));
}

// What the scene graph made of the file, for the player to recognise it.
void SceneNotes(const VoxScene& s, std::vector<std::string>& notes) {
  if (s.shapes == 0) {
    if (s.modelsInFile > 1) notes.push_back(fmt::format("holds {} models; the first is used", s.modelsInFile));
    return;
  }
  if (s.shapes > 1 || s.hiddenShapes > 0) {
    std::string note = s.shapes > 1 ? fmt::format("merges the {} shapes of its scene", s.shapes)
                                    : std::string("shows the one visible shape of its scene");
    if (s.hiddenShapes > 0)
      note += fmt::format(", leaving out {} hidden one{}", s.hiddenShapes, Plural(s.hiddenShapes, "", "s"));
    notes.push_back(std::move(note));
  }
  if (s.animatedShapes > 0)
    notes.push_back(s.animatedShapes == 1
                        ? std::string("shows the first frame of its animation")
                        : fmt::format("shows the first frame of its {} animations", s.animatedShapes));
}

}  // namespace

UserModelFit FitUserModel(VoxScene scene, const engine::Vector3Int& grid) {
  UserModelFit r;
  if (scene.cells.empty()) {
    r.error = "holds no voxel";
    return r;
  }
  SceneNotes(scene, r.notes);

  // Loose parts, on the scene as the player made it.
  const SceneParts parts = FindParts(scene);
  if (parts.sizes.size() > 1) {
    const int64_t largest = parts.sizes[parts.largest];
    if (const std::vector<uint32_t> large = LargeLooseParts(parts); !large.empty()) {
      r.error = fmt::format(
          "is {} separate parts, not one: the largest has {} voxel{}, and {} (only loose parts under 2 % of the "
          "largest are dropped)",
          parts.sizes.size(), largest, Plural(largest, "", "s"), DescribeLargeParts(scene, parts, large));
      return r;
    }
    const int64_t dropped = int64_t(scene.cells.size()) - largest;
    size_t out = 0;
    for (size_t i = 0; i < scene.cells.size(); ++i)
      if (parts.partOf[i] == parts.largest) scene.cells[out++] = scene.cells[i];
    scene.cells.resize(out);
    r.notes.push_back(DroppedNote(dropped));
  }
  SettleAndCrop(scene);

  // Width, height and depth as the game stands it: the file's x, z and y.
  // A model record keeps a byte a coordinate, whatever the grid allows.
  const int extent[3] = {scene.size.x, scene.size.z, scene.size.y};
  const int room[3] = {std::min(grid.x, 256), std::min(grid.y, 256), std::min(grid.z, 256)};
  int num = 1, den = 1;  // the scale, the tightest axis's room over its extent
  for (int i = 0; i < 3; ++i)
    if (int64_t(room[i]) * den < int64_t(num) * extent[i]) num = room[i], den = extent[i];
  VoxModel model;
  if (num < den) {
    if (int64_t(num) * kMaxShrink < den) {
      r.error = fmt::format(
          "is {} x {} x {} (width x height x depth) and would have to shrink to under 1/{} of its size to fit the "
          "{} x {} x {} grid; make it smaller",
          extent[0], extent[1], extent[2], kMaxShrink, grid.x, grid.y, grid.z);
      return r;
    }
    model = Shrink(scene, num, den);
    r.notes.push_back(fmt::format(
        "is {} x {} x {}, larger than the {} x {} x {} grid: scaled down to {} x {} x {} with {} of its {} voxels",
        extent[0], extent[1], extent[2], grid.x, grid.y, grid.z, model.size.x, model.size.z, model.size.y,
        model.voxels.size(), scene.cells.size()));
    // Scaling keeps a connected model connected; should it ever part one,
    // the part the game would drop goes now.
    if (const int again = KeepLargestPart(model); again > 0) r.notes.push_back(DroppedNote(again));
  } else {
    model = ModelOf(scene);
  }
  r.model = std::move(model);
  return r;
}

}  // namespace kestrabo
