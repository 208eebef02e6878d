// kestrabo_png_check FILE: exits 0 when FILE is a PNG with a real picture in
// it, neither blank nor one colour, with detail in its middle (where the
// model stands) and not only in the sky. Prints what it measured.
#include <stb_image.h>

#include <cstdio>
#include <unordered_map>

namespace {

struct Stats {
  int distinct = 0;
  double dominantShare = 0.0;
};

// Colours counted at 5 bits per channel, so dithering noise does not count.
Stats Measure(const unsigned char* px, int w, int x0, int y0, int x1, int y1) {
  std::unordered_map<unsigned, int> counts;
  int total = 0, top = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
      const unsigned key = (p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3);
      const int c = ++counts[key];
      if (c > top) top = c;
      ++total;
    }
  return {static_cast<int>(counts.size()), total ? double(top) / total : 1.0};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrabo_png_check FILE.png\n");
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
  if (!px) {
    std::fprintf(stderr, "%s: not a readable PNG (%s)\n", argv[1], stbi_failure_reason());
    return 1;
  }
  const Stats whole = Measure(px, w, 0, 0, w, h);
  const Stats middle = Measure(px, w, w / 4, h * 3 / 10, w * 3 / 4, h * 7 / 10);
  stbi_image_free(px);
  std::printf("%s: %d x %d, %d colours (largest %.0f%%), middle %d colours (largest %.0f%%)\n", argv[1], w, h,
              whole.distinct, whole.dominantShare * 100, middle.distinct, middle.dominantShare * 100);
  bool ok = true;
  if (w < 64 || h < 64) std::fprintf(stderr, "too small\n"), ok = false;
  if (whole.distinct < 200) std::fprintf(stderr, "too few colours: blank or flat\n"), ok = false;
  if (whole.dominantShare > 0.6) std::fprintf(stderr, "mostly one colour\n"), ok = false;
  if (middle.distinct < 100 || middle.dominantShare > 0.5)
    std::fprintf(stderr, "nothing drawn in the middle of the picture\n"), ok = false;
  return ok ? 0 : 1;
}
