#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/voxels/VoxModel.h"

namespace kestrabo::modelgen {

// Writes a PNG of the model seen from in front, a little above and to the
// right, as the game camera sees it; returns an empty string or the fault.
std::string WritePreview(const VoxModel& model, const std::filesystem::path& png, int pixels = 320);

// The same picture as RGB rows, top row first.
std::vector<uint8_t> RenderPreview(const VoxModel& model, int pixels);

// Writes pictures of equal size side by side, `columns` to a row.
std::string WriteContactSheet(const std::vector<std::vector<uint8_t>>& pictures, int pixels, int columns,
                              const std::filesystem::path& png);

}  // namespace kestrabo::modelgen
