#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "game/voxels/VoxModel.h"

namespace kestrabo {

// What reading a .vox file gives: the model, or a message naming the fault.
struct VoxReadResult {
  std::optional<VoxModel> model;
  std::string error;

  explicit operator bool() const { return model.has_value(); }
};

// Limits that keep a hostile file from costing more than a real one could.
struct VoxReadLimits {
  int maxDimension = 256;     // the format's own bound per axis
  int64_t maxChunks = 16384;  // across the whole file
  int64_t maxFileBytes = 64ll << 20;
  // A scene may show one model many times over: what it shows in all is
  // held to this, and its graph to this many nodes from the root down.
  int64_t maxSceneVoxels = 16ll << 20;
  int maxSceneDepth = 64;
};

// Reads the first model of a .vox file (version 150 or later) and counts the
// others. Chunks other tools add (scene graph, layers, materials, cameras)
// are skipped by their lengths. Every length is checked against what
// remains; nothing is thrown.
VoxReadResult ReadVox(std::span<const uint8_t> bytes, const VoxReadLimits& limits = {});

// Reads the whole of a model file, as every file of the player's is read:
// through links (a models folder may link to the editor's), but only a
// regular file, opened so that a pipe or a device never blocks the game,
// and no larger than the limits allow. False with the reason otherwise
// ("is a named pipe, not a regular file", "is a link that leads nowhere").
bool LoadVoxBytes(const std::filesystem::path& path, std::string& bytes, std::string& error,
                  const VoxReadLimits& limits = {});

// The bytes of a file read whole, as the readers take them.
inline std::span<const uint8_t> VoxBytesOf(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// Reads a file from disk; errors are prefixed with nothing, so callers add
// the file name where they report them.
VoxReadResult ReadVoxFile(const std::filesystem::path& path, const VoxReadLimits& limits = {});

}  // namespace kestrabo
