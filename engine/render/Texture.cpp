/*
 * Holds the pixels of a picture on the CPU and counts their changes so that a copy elsewhere can
 * catch up. Writing pixels alone doesn't raise the version; Apply or ApplyRows must follow.
 * ApplyRows also notes its rows in a ring, from which ChangedRowsSince builds one range covering
 * all changes after a given version.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/render/detail/Serial.h"

namespace engine {

namespace {
// Rounds to the nearest step, so 0.5 becomes 128; values outside 0 to 1 are clamped.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// At least one texel each way, which the clamps to width - 1 and the divisions below rely on.
Texture::Texture(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), serial_(detail::NextSerial()) {
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  const uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(c, c + 4, pixels_.begin() + static_cast<ptrdiff_t>(i));
}

void Texture::Apply() {
  ++version_;
  // Forgets the row changes, so a copy older than this version is told to take the whole picture.
  rowChangeCount_ = 0;
}

void Texture::ApplyRows(int first, int count) {
  ++version_;
  rowChanges_[rowChangeCount_ % rowChanges_.size()] = {version_, std::clamp(first, 0, height_),
                                                       std::clamp(first + count, 0, height_)};
  ++rowChangeCount_;
}

bool Texture::ChangedRowsSince(uint32_t since, int& first, int& end) const {
  const size_t kept = std::min(rowChangeCount_, rowChanges_.size());
  const uint32_t changes = version_ - since;
  // Every version after `since` must be one of the remembered row changes.
  if (since > version_ || changes > kept) return false;
  // Starts as an empty range, which is also the answer when since is the current version. From
  // version 1, rows [4, 6) and then [10, 13) give [4, 13).
  first = height_, end = 0;
  for (uint32_t k = 0; k < changes; ++k) {
    const RowChange& c = rowChanges_[(rowChangeCount_ - 1 - k) % rowChanges_.size()];
    first = std::min(first, c.first);
    end = std::max(end, c.end);
  }
  return true;
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Vector2Int Texture::TexelAt(const Vector2& uv) const {
  // Same rule as nearest sampling with clamping: floor(u * w), and u = 1 lands on the last texel.
  auto pick = [](float t, int n) {
    // Converting NaN or infinity to int is undefined, so these pick texel 0.
    if (!std::isfinite(t)) return 0;
    return std::clamp(static_cast<int>(std::floor(t * static_cast<float>(n))), 0, n - 1);
  };
  return {pick(uv.x, width_), pick(uv.y, height_)};
}

Vector2 Texture::TexelCenter(int x, int y) const {
  return {(static_cast<float>(x) + 0.5f) / static_cast<float>(width_),
          (static_cast<float>(y) + 0.5f) / static_cast<float>(height_)};
}

}  // namespace engine
