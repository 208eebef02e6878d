/*
 * Turns a voxel model into an RGB picture by sending one parallel ray per pixel through its grid,
 * and saves pictures as PNG files. WritePreview renders and saves a single model, while
 * WriteContactSheet tiles pictures that are already rendered. Buffers are packed at three bytes
 * per pixel with the top row first, so they go to the PNG writer without conversion.
 */
#include "tools/modelgen/Preview.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/MathTypes.h"
#include "stb_image_write.h"

namespace kestrabo::modelgen {

using engine::Vector3;

std::vector<uint8_t> RenderPreview(const VoxModel& model, int pixels) {
  // Game axes: x = file x, y = file z (up), z = file y.
  const int X = model.size.x, Y = model.size.z, Z = model.size.y;
  std::vector<int> grid(size_t(X) * Y * Z, 0);
  auto at = [&](int x, int y, int z) -> int& { return grid[size_t(x) + size_t(X) * (size_t(y) + size_t(Y) * z)]; };
  for (const VoxVoxel& v : model.voxels) at(v.x, v.z, v.y) = v.colorIndex;

  const Vector3 centre(X * 0.5f, Y * 0.5f, Z * 0.5f);
  const Vector3 forward = glm::normalize(Vector3(-0.35f, -0.45f, 1.0f));
  const Vector3 right = glm::normalize(glm::cross(Vector3(0, 1, 0), forward));
  const Vector3 up = glm::cross(forward, right);
  const Vector3 light = glm::normalize(Vector3(-0.4f, 0.8f, -0.5f));
  // Half the width of the view. Half the box diagonal would just hold the model from any angle,
  // and 0.55 adds a tenth as margin.
  const float extent = glm::length(Vector3(X, Y, Z)) * 0.55f;

  std::vector<uint8_t> image(size_t(pixels) * pixels * 3);
  for (int py = 0; py < pixels; ++py)
    for (int px = 0; px < pixels; ++px) {
      const float u = (float(px) + 0.5f) / float(pixels) * 2.0f - 1.0f;
      const float w = 1.0f - (float(py) + 0.5f) / float(pixels) * 2.0f;
      // Starting 1.65 diagonals behind the centre puts the origin outside the box, so t0 can begin
      // at 0.
      Vector3 o = centre + right * (u * extent) + up * (w * extent) - forward * (extent * 3.0f);
      const Vector3 d = forward;
      // Enter the box, then walk cell by cell.
      float t0 = 0.0f, t1 = 1e9f;
      for (int i = 0; i < 3; ++i) {
        const float lo = 0.0f, hi = float(i == 0 ? X : i == 1 ? Y : Z);
        // No component of forward is zero, so these divisions stay finite. The ray is inside the
        // box from the latest entry to the earliest exit over the three axes.
        const float a = (lo - o[i]) / d[i], b = (hi - o[i]) / d[i];
        t0 = std::max(t0, std::min(a, b));
        t1 = std::min(t1, std::max(a, b));
      }
      uint8_t* out = &image[(size_t(py) * pixels + px) * 3];
      const float sky = 0.75f + 0.25f * w;
      // The background goes in first, so a ray that misses the box or passes only empty cells
      // keeps it.
      out[0] = uint8_t(150 * sky), out[1] = uint8_t(200 * sky), out[2] = uint8_t(240 * sky);
      if (t0 > t1) continue;
      // The small push moves the point off the face into the first cell; the clamp absorbs
      // rounding at edges.
      Vector3 p = o + d * (t0 + 1e-4f);
      int c[3] = {std::clamp(int(p.x), 0, X - 1), std::clamp(int(p.y), 0, Y - 1), std::clamp(int(p.z), 0, Z - 1)};
      const int n[3] = {X, Y, Z};
      int step[3];
      float tMax[3], tDelta[3];
      for (int i = 0; i < 3; ++i) {
        step[i] = d[i] > 0 ? 1 : -1;
        tDelta[i] = std::abs(1.0f / d[i]);
        const float edge = d[i] > 0 ? float(c[i] + 1) : float(c[i]);
        tMax[i] = (edge - p[i]) / d[i];
      }
      int axis = 0;
      {
        // The face the ray came in through.
        const float a = std::abs(p.x - std::round(p.x)), b = std::abs(p.y - std::round(p.y)),
                    e = std::abs(p.z - std::round(p.z));
        // On entry one coordinate is almost whole. Its axis supplies the normal if the very first
        // cell is filled.
        axis = a < b ? (a < e ? 0 : 2) : (b < e ? 1 : 2);
      }
      while (c[0] >= 0 && c[1] >= 0 && c[2] >= 0 && c[0] < n[0] && c[1] < n[1] && c[2] < n[2]) {
        if (int ci = at(c[0], c[1], c[2])) {
          Vector3 normal(0.0f);
          // The face looks back against the step. With this light, top faces get about 0.90, -z
          // faces 0.77 and +x faces 0.55.
          normal[axis] = -float(step[axis]);
          const float lit = 0.55f + 0.45f * std::max(0.0f, glm::dot(normal, light));
          const uint32_t rgba = model.ColorOf(uint8_t(ci));
          out[0] = uint8_t(std::min(255.0f, RedOf(rgba) * lit));
          out[1] = uint8_t(std::min(255.0f, GreenOf(rgba) * lit));
          out[2] = uint8_t(std::min(255.0f, BlueOf(rgba) * lit));
          break;
        }
        // Cross whichever cell boundary is nearest along the ray, and remember its axis for the
        // normal.
        axis = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
        c[axis] += step[axis];
        tMax[axis] += tDelta[axis];
      }
    }
  return image;
}

std::string WritePreview(const VoxModel& model, const std::filesystem::path& png, int pixels) {
  const std::vector<uint8_t> image = RenderPreview(model, pixels);
  if (!stbi_write_png(png.string().c_str(), pixels, pixels, 3, image.data(), pixels * 3)) return "cannot be written";
  return {};
}

std::string WriteContactSheet(const std::vector<std::vector<uint8_t>>& pictures, int pixels, int columns,
                              const std::filesystem::path& png) {
  if (pictures.empty()) return {};
  // Rounds up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows. Unused places stay white.
  const int rows = (int(pictures.size()) + columns - 1) / columns;
  const int width = columns * pixels, height = rows * pixels;
  std::vector<uint8_t> sheet(size_t(width) * height * 3, 255);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const int ox = int(i) % columns * pixels, oy = int(i) / columns * pixels;
    for (int y = 0; y < pixels; ++y)
      std::copy_n(&pictures[i][size_t(y) * pixels * 3], size_t(pixels) * 3, &sheet[(size_t(oy + y) * width + ox) * 3]);
  }
  if (!stbi_write_png(png.string().c_str(), width, height, 3, sheet.data(), width * 3)) return "cannot be written";
  return {};
}

}  // namespace kestrabo::modelgen
