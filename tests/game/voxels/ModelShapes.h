#pragma once
// Models in the shapes players make, for the tests of the reader, the
// writer and the player's own models.
#include <cmath>
#include <cstdint>

#include "game/voxels/VoxModel.h"

namespace kestrabo::test {

// A solid box of one colour; `z0` layers of empty space below it.
inline VoxModel Block(int w, int d, int h, uint8_t colour = 1, int z0 = 0) {
  VoxModel m;
  m.size = {w, d, h + z0};
  for (int z = 0; z < h; ++z)
    for (int y = 0; y < d; ++y)
      for (int x = 0; x < w; ++x) m.voxels.push_back({uint8_t(x), uint8_t(y), uint8_t(z + z0), colour});
  return m;
}

// A toadstool with its own palette: a cream stem under a red cap with white
// spots, 24 x 24 x 26, standing on the floor of a slightly larger box.
inline VoxModel Toadstool() {
  VoxModel m;
  m.size = {28, 28, 26};
  m.hasPalette = true;
  for (uint32_t& c : m.palette) c = PackRgba(40, 40, 40);
  m.palette[9] = PackRgba(240, 225, 190);   // colour 10: stem
  m.palette[19] = PackRgba(215, 40, 45);    // colour 20: cap
  m.palette[29] = PackRgba(255, 255, 250);  // colour 30: spots
  const float cx = 13.5f, cy = 13.5f;
  for (int z = 0; z < 26; ++z)
    for (int y = 2; y < 26; ++y)
      for (int x = 2; x < 26; ++x) {
        const float dx = float(x) - cx, dy = float(y) - cy, r = std::sqrt(dx * dx + dy * dy);
        uint8_t colour = 0;
        if (z < 14 && r < 4.5f) colour = 10;
        const float dz = float(z) - 13.0f;
        if (z >= 13 && r * r / 144.0f + dz * dz / 169.0f <= 1.0f) {
          colour = 20;
          if ((x / 4 + y / 4 + z / 4) % 3 == 0 && r * r / 144.0f + dz * dz / 169.0f > 0.7f) colour = 30;
        }
        if (colour) m.voxels.push_back({uint8_t(x), uint8_t(y), uint8_t(z), colour});
      }
  return m;
}

}  // namespace kestrabo::test
