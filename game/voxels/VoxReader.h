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

// Reads a file from disk; errors are prefixed with nothing, so callers add
// the file name where they report them.
VoxReadResult ReadVoxFile(const std::filesystem::path& path, const VoxReadLimits& limits = {});

}  // namespace kestrabo
