/*
 * Decodes the first model of a .vox file, from memory or from disk, and reports a bad file as a
 * message. ReadVoxFile loads the bytes with LoadVoxBytes and passes them to ReadVox, which splits
 * them into chunks and then decodes size, voxels and palette.
 */
#include "game/voxels/VoxReader.h"

#include <fmt/format.h>

#include <system_error>
#include <vector>

#include "engine/platform/RegularFile.h"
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
  // Checked before the split, so an oversized buffer costs no chunk walk. A file of exactly
  // maxFileBytes still passes.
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
  // Needs the size decoded above, so the SIZE chunk has to be read first.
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

bool LoadVoxBytes(const std::filesystem::path& path, std::string& bytes, std::string& error,
                  const VoxReadLimits& limits) {
  using engine::RegularFile;
  RegularFile::Problem problem = RegularFile::Problem::kNone;
  std::string why;
  // On failure why and problem hold the cause, which the switch below turns into a phrase that
  // reads on from the file name.
  if (RegularFile::ReadAll(path, &bytes, &why, uint64_t(limits.maxFileBytes), &problem)) return true;
  std::error_code ec;
  // symlink_status looks at the link itself instead of following it, so a broken link still counts
  // as one. If the query fails, link is false.
  const bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
  switch (problem) {
    case RegularFile::Problem::kNotRegular:
      error = "is " + why;
      break;
    case RegularFile::Problem::kTooLarge:
      error = fmt::format("file is more than the {} bytes a model may take", limits.maxFileBytes);
      break;
    case RegularFile::Problem::kMissing:
      error = link ? "is a link that leads nowhere" : "cannot be opened: " + why;
      break;
    default: {
      // A link that leads to itself, or round through others.
      std::error_code follow;
      // exists follows the link and fills follow, so it has to run before the comparison; the &&
      // keeps that order.
      const bool loops =
          link && !std::filesystem::exists(path, follow) && follow == std::errc::too_many_symbolic_link_levels;
      error = loops ? "is a link that loops" : "cannot be read: " + why;
    }
  }
  return false;
}

VoxReadResult ReadVoxFile(const std::filesystem::path& path, const VoxReadLimits& limits) {
  std::string bytes, error;
  if (!LoadVoxBytes(path, bytes, error, limits)) return Fail(error);
  return ReadVox(VoxBytesOf(bytes), limits);
}

}  // namespace kestrabo
