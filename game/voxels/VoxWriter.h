#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/voxels/VoxModel.h"

namespace kestrabo {

// Writes a model as a version-150 .vox file: MAIN holding SIZE, XYZI and,
// when the model has its own palette, RGBA.
std::vector<uint8_t> WriteVox(const VoxModel& model);

// Writes to disk; returns an empty string or the reason it failed.
std::string WriteVoxFile(const std::filesystem::path& path, const VoxModel& model);

}  // namespace kestrabo
