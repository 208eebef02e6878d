#include "game/voxels/VoxPalette.h"

#include "game/voxels/VoxModel.h"

namespace kestrabo {

namespace {
std::array<uint32_t, 256> MakeDefaultPalette() {
  // Colour index 1 is white, then a 6-level colour cube (blue fastest, then
  // green, then red, each from 0xff down to 0x00, black left out), then ramps
  // of red, green, blue and grey over the remaining levels. The last entry
  // would be colour index 256, which does not exist.
  std::array<uint32_t, 256> p{};
  const uint8_t cube[6] = {0xff, 0xcc, 0x99, 0x66, 0x33, 0x00};
  const uint8_t ramp[10] = {0xee, 0xdd, 0xbb, 0xaa, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
  size_t n = 0;
  for (uint8_t r : cube)
    for (uint8_t g : cube)
      for (uint8_t b : cube) {
        if (r == 0 && g == 0 && b == 0) continue;
        p[n++] = PackRgba(r, g, b);
      }
  for (uint8_t v : ramp) p[n++] = PackRgba(v, 0, 0);
  for (uint8_t v : ramp) p[n++] = PackRgba(0, v, 0);
  for (uint8_t v : ramp) p[n++] = PackRgba(0, 0, v);
  for (uint8_t v : ramp) p[n++] = PackRgba(v, v, v);
  p[n] = 0;  // n == 255
  return p;
}
}  // namespace

const std::array<uint32_t, 256>& DefaultVoxPalette() {
  static const std::array<uint32_t, 256> palette = MakeDefaultPalette();
  return palette;
}

}  // namespace kestrabo
