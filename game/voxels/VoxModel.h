#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"

namespace kestrabo {

// One voxel as a .vox file stores it: file axes (z up) and a colour index
// 1..255 into the palette.
struct VoxVoxel {
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t z = 0;
  uint8_t colorIndex = 0;
  friend bool operator==(const VoxVoxel&, const VoxVoxel&) = default;
};

// The first model of a .vox file with its palette. Colour index i (1..255)
// is palette entry i - 1; each entry is packed as a little-endian RGBA
// quadruple (red in the lowest byte), as in the file.
struct VoxModel {
  engine::Vector3Int size{0};  // file axes: x, y, z (z up)
  std::vector<VoxVoxel> voxels;
  std::array<uint32_t, 256> palette{};
  bool hasPalette = false;  // false: the palette is the format's default one
  int modelsInFile = 1;     // editors can keep several; this is the first

  uint32_t ColorOf(uint8_t colorIndex) const { return colorIndex == 0 ? 0u : palette[colorIndex - 1u]; }
};

inline uint8_t RedOf(uint32_t rgba) {
  return static_cast<uint8_t>(rgba & 0xffu);
}
inline uint8_t GreenOf(uint32_t rgba) {
  return static_cast<uint8_t>((rgba >> 8) & 0xffu);
}
inline uint8_t BlueOf(uint32_t rgba) {
  return static_cast<uint8_t>((rgba >> 16) & 0xffu);
}
inline uint8_t AlphaOf(uint32_t rgba) {
  return static_cast<uint8_t>((rgba >> 24) & 0xffu);
}
inline uint32_t PackRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

}  // namespace kestrabo
