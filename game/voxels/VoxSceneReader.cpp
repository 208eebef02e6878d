#include "game/voxels/VoxSceneReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "game/voxels/VoxPalette.h"
#include "game/voxels/detail/VoxChunks.h"
#include "game/voxels/detail/VoxSceneGraph.h"

namespace kestrabo {

namespace {

VoxSceneResult Fail(std::string message) {
  VoxSceneResult r;
  r.error = std::move(message);
  return r;
}

struct Decoded {
  engine::Vector3Int size{0};
  std::vector<VoxVoxel> voxels;
};

// A shown model with where its voxel (0, 0, 0) lands and the axes it turns into.
struct Placed {
  const Decoded* model = nullptr;
  std::array<std::array<int, 3>, 3> rotation{};
  std::array<int64_t, 3> offset{};
  std::array<int64_t, 3> low{}, high{};  // the cells it covers
};

// The editor turns a model about its centre and sets that centre at the
// node's translation, the half cell of an odd extent falling on the high
// side: a voxel v of a model of size s, turned by R and moved by t, lands
// in cell R (v - s / 2 + 1 / 2) + t + (s' odd ? 1 / 2 : 0) - 1 / 2, where s'
// is the turned size. That is a whole cell, offset + R v, worked out here
// in doubled units so no half is lost.
Placed Place(const Decoded& m, const detail::VoxPlacement& p) {
  Placed out;
  out.model = &m;
  out.rotation = p.rotation;
  const int64_t size[3] = {m.size.x, m.size.y, m.size.z};
  for (size_t j = 0; j < 3; ++j) {
    int64_t twice = 2 * p.translation[j] - 1;
    for (size_t i = 0; i < 3; ++i) {
      const int r = p.rotation[j][i];
      if (r == 0) continue;
      twice += r * (1 - size[i]) + (size[i] & 1);
      const int64_t far = r * (size[i] - 1);
      out.low[j] += std::min<int64_t>(0, far);
      out.high[j] += std::max<int64_t>(0, far);
    }
    out.offset[j] = twice / 2;
    out.low[j] += out.offset[j];
    out.high[j] += out.offset[j];
  }
  return out;
}

}  // namespace

VoxSceneResult ReadVoxScene(std::span<const uint8_t> bytes, const VoxReadLimits& limits) {
  if (int64_t(bytes.size()) > limits.maxFileBytes) return Fail(detail::TooLarge(uint64_t(bytes.size()), limits));
  const detail::VoxChunkList file = detail::SplitVoxChunks(bytes, limits);
  if (!file.error.empty()) return Fail(file.error);
  if (file.models.empty()) return Fail("holds no model (no SIZE chunk)");
  detail::VoxSceneWalk walk = detail::WalkVoxScene(file, limits.maxSceneDepth);
  if (!walk.error.empty()) return Fail(walk.error);
  if (!walk.hasGraph) walk.shown.push_back({0, {}});

  VoxScene scene;
  scene.modelsInFile = int(file.models.size());
  scene.hasPalette = file.palette != nullptr;
  std::string error;
  if (scene.hasPalette && !detail::ReadVoxPalette(*file.palette, scene.palette, error)) return Fail(error);
  if (!scene.hasPalette) scene.palette = DefaultVoxPalette();
  if (walk.hasGraph) {
    scene.shapes = int(walk.shown.size());
    scene.hiddenShapes = walk.hiddenShapes;
    scene.animatedShapes = walk.animatedShapes;
    if (walk.shown.empty()) return Fail("shows no voxel: every shape of its scene is hidden");
  }

  // Each model shown is read once, however often the scene shows it.
  std::map<int, Decoded> decoded;
  int64_t total = 0;
  std::vector<Placed> placed;
  placed.reserve(walk.shown.size());
  for (const detail::VoxShapeInstance& shape : walk.shown) {
    auto [it, fresh] = decoded.try_emplace(shape.model);
    Decoded& m = it->second;
    if (fresh) {
      const detail::VoxModelChunks& chunks = file.models[size_t(shape.model)];
      const std::string which = walk.hasGraph ? fmt::format("model {}: ", shape.model) : "";
      if (!detail::ReadVoxSize(*chunks.size, limits, m.size, error)) return Fail(which + error);
      if (!chunks.voxels) return Fail(walk.hasGraph ? which + "no XYZI chunk" : "holds no model (no XYZI chunk)");
      if (!detail::ReadVoxVoxels(*chunks.voxels, m.size, m.voxels, error)) return Fail(which + error);
    }
    total += int64_t(m.voxels.size());
    if (total > limits.maxSceneVoxels)
      return Fail(fmt::format("shows more than {} voxels in all", limits.maxSceneVoxels));
    // A lone model stays where its file has it.
    placed.push_back(walk.hasGraph
                         ? Place(m, shape.placement)
                         : Placed{&m, shape.placement.rotation, {}, {}, {m.size.x - 1, m.size.y - 1, m.size.z - 1}});
  }
  if (total == 0) return Fail("holds no voxel");

  std::array<int64_t, 3> low{}, high{};
  low.fill(std::numeric_limits<int64_t>::max());
  high.fill(std::numeric_limits<int64_t>::min());
  for (const Placed& p : placed) {
    if (p.model->voxels.empty()) continue;
    for (size_t j = 0; j < 3; ++j) low[j] = std::min(low[j], p.low[j]), high[j] = std::max(high[j], p.high[j]);
  }
  for (size_t j = 0; j < 3; ++j) {
    if (high[j] - low[j] >= VoxScene::kMaxExtent)
      return Fail(fmt::format("its scene spans {} cells along {}, more than the {} it may", high[j] - low[j] + 1,
                              "xyz"[j], VoxScene::kMaxExtent));
    if (low[j] < std::numeric_limits<int32_t>::min() || high[j] > std::numeric_limits<int32_t>::max())
      return Fail(
          fmt::format("its scene places a shape {} cells out along {}", low[j] < 0 ? low[j] : high[j], "xyz"[j]));
  }
  scene.origin = {int(low[0]), int(low[1]), int(low[2])};
  scene.size = {int(high[0] - low[0] + 1), int(high[1] - low[1] + 1), int(high[2] - low[2] + 1)};
  scene.cells.reserve(size_t(total));
  for (const Placed& p : placed)
    for (const VoxVoxel& v : p.model->voxels) {
      const int64_t local[3] = {v.x, v.y, v.z};
      int64_t cell[3];
      for (size_t j = 0; j < 3; ++j) {
        cell[j] = p.offset[j] - low[j];
        for (size_t i = 0; i < 3; ++i) cell[j] += p.rotation[j][i] * local[i];
      }
      scene.cells.push_back(VoxScene::Pack(int(cell[0]), int(cell[1]), int(cell[2]), v.colorIndex));
    }
  scene.MergeCells();
  VoxSceneResult r;
  r.scene = std::move(scene);
  return r;
}

VoxSceneResult ReadVoxSceneFile(const std::filesystem::path& path, const VoxReadLimits& limits) {
  std::string bytes, error;
  if (!LoadVoxBytes(path, bytes, error, limits)) return Fail(error);
  return ReadVoxScene(VoxBytesOf(bytes), limits);
}

}  // namespace kestrabo
