// kestrabo-icongen: draws the desktop icon from one of the game's own voxel
// models, in the sizes a Linux desktop looks for: the model as the preview
// renderer sees it, on a rounded sky tile with transparent corners. Each
// size is drawn four times larger and averaged down, so small icons stay
// smooth.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "game/voxels/VoxReader.h"
#include "stb_image_write.h"
#include "tools/modelgen/Preview.h"

namespace fs = std::filesystem;
using namespace kestrabo;

namespace {

constexpr int kSupersample = 4;
constexpr float kCornerRadius = 0.2f;  // of the icon's side
constexpr float kMargin = 0.03f;       // clear border around the tile, of the side

// Inside the rounded tile: 1, outside: 0, for the point (x, y) of a unit square.
bool InTile(float x, float y) {
  const float lo = kMargin, hi = 1.0f - kMargin, r = kCornerRadius;
  if (x < lo || x > hi || y < lo || y > hi) return false;
  const float cx = std::clamp(x, lo + r, hi - r), cy = std::clamp(y, lo + r, hi - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

std::vector<uint8_t> DrawIcon(const VoxModel& model, int size) {
  const int big = size * kSupersample;
  const std::vector<uint8_t> rgb = modelgen::RenderPreview(model, big);
  std::vector<uint8_t> rgba(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float sum[3] = {0, 0, 0};
      int inside = 0;
      for (int sy = 0; sy < kSupersample; ++sy)
        for (int sx = 0; sx < kSupersample; ++sx) {
          const int bx = x * kSupersample + sx, by = y * kSupersample + sy;
          if (!InTile((float(bx) + 0.5f) / float(big), (float(by) + 0.5f) / float(big))) continue;
          const uint8_t* p = &rgb[(size_t(by) * big + bx) * 3];
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
          ++inside;
        }
      uint8_t* out = &rgba[(size_t(y) * size + x) * 4];
      // Colour averaged over the covered samples; coverage becomes alpha.
      for (int c = 0; c < 3; ++c) out[c] = inside ? uint8_t(std::lround(sum[c] / float(inside))) : 0;
      out[3] = uint8_t(std::lround(255.0f * float(inside) / float(kSupersample * kSupersample)));
    }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the desktop icon from a voxel model"};
  fs::path model, out;
  std::vector<int> sizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
  std::string name = "kestrabo";
  app.add_option("--model", model, "the .vox model to draw")->required();
  app.add_option("--out", out, "folder of the icon theme (NxN/apps/NAME.png are written under it)")->required();
  app.add_option("--sizes", sizes, "icon sizes in pixels")->check(CLI::Range(8, 1024));
  app.add_option("--name", name, "the icon's name");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  VoxReadResult read = ReadVoxFile(model);
  if (!read) {
    std::fprintf(stderr, "kestrabo-icongen: %s: %s\n", model.string().c_str(), read.error.c_str());
    return 3;
  }
  for (int size : sizes) {
    const fs::path dir = out / fmt::format("{0}x{0}", size) / "apps";
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path png = dir / (name + ".png");
    const std::vector<uint8_t> icon = DrawIcon(*read.model, size);
    if (!stbi_write_png(png.string().c_str(), size, size, 4, icon.data(), size * 4)) {
      std::fprintf(stderr, "kestrabo-icongen: %s: cannot be written\n", png.string().c_str());
      return 1;
    }
  }
  return 0;
}
