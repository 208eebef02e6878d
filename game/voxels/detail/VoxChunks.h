#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/voxels/VoxModel.h"
#include "game/voxels/VoxReader.h"

namespace kestrabo::detail {

// One chunk that MAIN holds; its own children, which no editor writes at
// that level, are skipped with it.
struct VoxChunk {
  std::string id;
  std::span<const uint8_t> content;
  uint64_t offset = 0;  // of the chunk header in the file
};

// A model of the file: its SIZE and the XYZI that follows it.
struct VoxModelChunks {
  const VoxChunk* size = nullptr;
  const VoxChunk* voxels = nullptr;
};

// The chunks of a .vox file, checked against the file and the limits.
struct VoxChunkList {
  std::vector<VoxChunk> chunks;
  std::vector<VoxModelChunks> models;  // in file order
  const VoxChunk* palette = nullptr;   // the first RGBA
  std::string error;                   // empty: the file is sound at the chunk level
};

VoxChunkList SplitVoxChunks(std::span<const uint8_t> bytes, const VoxReadLimits& limits);

// The size a SIZE chunk declares, within the limits; false with a message otherwise.
bool ReadVoxSize(const VoxChunk& chunk, const VoxReadLimits& limits, engine::Vector3Int& size, std::string& error);

// The voxels of an XYZI chunk, each inside `size` and coloured.
bool ReadVoxVoxels(const VoxChunk& chunk, const engine::Vector3Int& size, std::vector<VoxVoxel>& voxels,
                   std::string& error);

// The 256 entries of an RGBA chunk.
bool ReadVoxPalette(const VoxChunk& chunk, std::array<uint32_t, 256>& palette, std::string& error);

std::string TooLarge(uint64_t bytes, const VoxReadLimits& limits);

uint32_t LoadU32(const uint8_t* p);
int32_t LoadI32(const uint8_t* p);

}  // namespace kestrabo::detail
