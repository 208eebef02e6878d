#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace engine {

// An RGBA8 picture in memory; the GPU copy follows it whenever its version
// changes. Pixel (x, y) covers the texture coordinates
// u in [x / width, (x + 1) / width) and v in [y / height, (y + 1) / height):
// row 0 is the bottom row (v = 0), and a coordinate of exactly 1 samples the
// last column or row. Model palettes use Point filtering, so every voxel's
// texture coordinate picks one whole texel.
class Texture {
 public:
  enum class FilterMode { Point, Bilinear };
  enum class WrapMode { Clamp, Repeat };

  Texture(int width, int height, Color fill = Color::White());

  std::string name;
  FilterMode filterMode = FilterMode::Point;
  WrapMode wrapMode = WrapMode::Clamp;

  int width() const { return width_; }
  int height() const { return height_; }

  void SetPixel(int x, int y, const Color& c);
  Color GetPixel(int x, int y) const;
  // The texel a texture coordinate falls on (clamped to the picture).
  Vector2Int TexelAt(const Vector2& uv) const;
  // The centre of texel (x, y) as a texture coordinate.
  Vector2 TexelCenter(int x, int y) const;

  // Raw rows, bottom row first, 4 bytes per pixel. Call Apply() after writing.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  // Marks the pixels changed so the GPU copy is refreshed before the next draw.
  void Apply();
  // Marks rows [first, first + count) changed, and only those: a GPU copy
  // a few such changes old refreshes just the rows (a glyph baked into a
  // large atlas costs a strip, not the whole picture).
  void ApplyRows(int first, int count);
  // The rows changed since version `since` as [first, end), when every
  // change since then was a row change still remembered; false otherwise
  // (the whole picture then).
  bool ChangedRowsSince(uint32_t since, int& first, int& end) const;

  uint32_t version() const { return version_; }
  // Unique for the life of the process: GPU caches key on it, never on addresses.
  uint64_t serial() const { return serial_; }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 1;
  uint64_t serial_;
  // The last row changes, as (version it made, first row, end row).
  struct RowChange {
    uint32_t version = 0;
    int first = 0, end = 0;
  };
  std::array<RowChange, 16> rowChanges_{};
  size_t rowChangeCount_ = 0;  // since the last whole change
};

}  // namespace engine
