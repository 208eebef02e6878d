#include "game/voxels/VoxReader.h"

#include <fmt/format.h>

#include <vector>

#include "game/voxels/VoxPalette.h"
#include "game/voxels/detail/VoxChunks.h"

namespace kestrabo {

namespace {

VoxReadResult Fail(std::string message) {
  VoxReadResult r;
  r.error = std::move(message);
  return r;
}

}  // namespace

VoxReadResult ReadVox(std::span<const uint8_t> bytes, const VoxReadLimits& limits) {
  if (static_cast<int64_t>(bytes.size()) > limits.maxFileBytes)
    return Fail(detail::TooLarge(uint64_t(bytes.size()), limits));
  const detail::VoxChunkList file = detail::SplitVoxChunks(bytes, limits);
  if (!file.error.empty()) return Fail(file.error);
  if (file.models.empty()) return Fail("holds no model (no SIZE chunk)");
  VoxModel model;
  std::string error;
  const detail::VoxModelChunks& first = file.models.front();
  if (!detail::ReadVoxSize(*first.size, limits, model.size, error)) return Fail(error);
  if (!first.voxels) return Fail("holds no model (no XYZI chunk)");
  if (!detail::ReadVoxVoxels(*first.voxels, model.size, model.voxels, error)) return Fail(error);
  if (model.voxels.empty()) return Fail("holds no voxel");
  model.modelsInFile = int(file.models.size());
  model.hasPalette = file.palette != nullptr;
  if (model.hasPalette && !detail::ReadVoxPalette(*file.palette, model.palette, error)) return Fail(error);
  if (!model.hasPalette) model.palette = DefaultVoxPalette();
  VoxReadResult r;
  r.model = std::move(model);
  return r;
}

VoxReadResult ReadVoxFile(const std::filesystem::path& path, const VoxReadLimits& limits) {
  std::vector<uint8_t> bytes;
  std::string error;
  if (!detail::LoadVoxFile(path, limits, bytes, error)) return Fail(error);
  return ReadVox(bytes, limits);
}

}  // namespace kestrabo
