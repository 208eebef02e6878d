/*
 * Paints shapes into a 64-cell cube that stores a material number and a part number per cell, then
 * turns the cube into a cropped, shaded voxel model. Callers register colours with Mat, draw with
 * the shape methods and may repaint with Recolor; Finish reads the result without changing it. The
 * shapes work out bounds and an inside test in canvas cells and hand both to Stroke, which does
 * the writing. Noise and Cells depend only on position and seed, so the same calls with the same
 * seed give the same model.
 */
#include "tools/modelgen/Sculptor.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <stdexcept>

#include "engine/math/Euler.h"

namespace kestrabo::modelgen {

namespace {

// Negative coordinates wrap when converted to unsigned, so lattice points on both sides of the
// origin can be hashed.
uint32_t Hash(int x, int y, int z, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u;
  h ^= uint32_t(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 13)) * 0xC2B2AE35u;
  h ^= uint32_t(y) * 0x27D4EB2Fu;
  h = (h ^ (h >> 15)) * 0x165667B1u;
  h ^= uint32_t(z) * 0x9E3779B1u;
  h = (h ^ (h >> 16)) * 0x85EBCA77u;
  return h ^ (h >> 13);
}

// Uses 24 bits, which a float holds exactly; both 0 and 1 can come out.
float Unit(uint32_t h) {
  return float(h & 0xffffffu) / float(0xffffff);
}

float SegmentDistance(Vector3 p, Vector3 a, Vector3 b, float& t) {
  const Vector3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A segment of zero length would divide by zero; t = 0 makes it a sphere around a.
  t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

}  // namespace

Sculptor::Sculptor(float scale, uint32_t seed)
    : scale_(scale),
      seed_(seed),
      origin_(kSize / 2, 0.0f, kSize / 2),
      cells_(size_t(kSize) * kSize * kSize, 0),
      parts_(size_t(kSize) * kSize * kSize, 0) {
  materials_.push_back({});  // 0 is empty
}

int Sculptor::Mat(Rgb base, float spread) {
  materials_.push_back({base, spread});
  // With entry 0 reserved, 62 materials fit. Four shades each make at most 248 colours, which a
  // one-byte index can hold beside 0 for empty.
  if (materials_.size() > 63) throw std::runtime_error("too many materials for one model");
  return int(materials_.size()) - 1;
}

Vector3 Sculptor::ToCanvas(Vector3 p) const {
  return p * scale_ + origin_;
}

Vector3 Sculptor::DesignPos(int x, int y, int z) const {
  return (Vector3(float(x) + 0.5f, float(y) + 0.5f, float(z) + 0.5f) - origin_) / scale_;
}

template <class Inside>
void Sculptor::Stroke(Vector3 lo, Vector3 hi, int mat, Inside inside) {
  // Clipping to the canvas means a shape that reaches outside is cut off without an error. A cell
  // is painted when its centre is inside, and it takes the current part along with the material.
  const int x0 = std::max(0, int(std::floor(lo.x))), x1 = std::min(kSize - 1, int(std::ceil(hi.x)));
  const int y0 = std::max(0, int(std::floor(lo.y))), y1 = std::min(kSize - 1, int(std::ceil(hi.y)));
  const int z0 = std::max(0, int(std::floor(lo.z))), z1 = std::min(kSize - 1, int(std::ceil(hi.z)));
  for (int z = z0; z <= z1; ++z)
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Vector3 q(float(x) + 0.5f, float(y) + 0.5f, float(z) + 0.5f);
        if (inside(q)) {
          cells_[Index(x, y, z)] = static_cast<uint8_t>(mat);
          parts_[Index(x, y, z)] = static_cast<uint8_t>(part_);
        }
      }
}

void Sculptor::Ellipsoid(Vector3 c, Vector3 r, int mat, Vector3 eulerDegrees) {
  const Vector3 cc = ToCanvas(c);
  // A radius below 0.85 cells could slip between cell centres. A line along an axis is at most
  // 0.71 from the nearest centres beside it, so this minimum leaves no gaps there.
  const Vector3 rc = glm::max(r * scale_, Vector3(kMinRadius));
  const engine::Quaternion inv = glm::inverse(engine::QuaternionFromEuler(eulerDegrees));
  const float reach = std::max({rc.x, rc.y, rc.z});
  Stroke(cc - reach, cc + reach, mat, [&](Vector3 q) {
    // Turning the offset back by the inverse rotation lets the test use the ellipsoid's own axes;
    // dividing by the radii reduces it to a unit sphere.
    const Vector3 d = (inv * (q - cc)) / rc;
    return glm::dot(d, d) <= 1.0f;
  });
}

void Sculptor::Box(Vector3 lo, Vector3 hi, int mat) {
  Vector3 a = ToCanvas(glm::min(lo, hi)), b = ToCanvas(glm::max(lo, hi));
  // At least one voxel thick on every axis.
  for (int i = 0; i < 3; ++i)
    if (b[i] - a[i] < 1.0f) {
      // Widens about the middle: 3.4 to 3.6 becomes 3.0 to 4.0, which takes in the centre at 3.5.
      const float m = (a[i] + b[i]) * 0.5f;
      a[i] = m - 0.5f;
      b[i] = m + 0.5f;
    }
  Stroke(a, b, mat,
         [&](Vector3 q) { return q.x >= a.x && q.x <= b.x && q.y >= a.y && q.y <= b.y && q.z >= a.z && q.z <= b.z; });
}

void Sculptor::Capsule(Vector3 a, Vector3 b, float ra, float rb, int mat) {
  const Vector3 ac = ToCanvas(a), bc = ToCanvas(b);
  const float rac = std::max(ra * scale_, kMinRadius), rbc = std::max(rb * scale_, kMinRadius);
  const float reach = std::max(rac, rbc);
  Stroke(glm::min(ac, bc) - reach, glm::max(ac, bc) + reach, mat, [&](Vector3 q) {
    float t;
    const float d = SegmentDistance(q, ac, bc, t);
    // The allowed distance slides from rac to rbc with t, which gives the taper.
    return d <= rac + (rbc - rac) * t;
  });
}

void Sculptor::Chain(const std::vector<Vector3>& points, float ra, float rb, int mat) {
  if (points.size() < 2) return;
  const size_t n = points.size() - 1;
  for (size_t i = 0; i < n; ++i) {
    // Neighbouring capsules share the radius at their joint, so the outline has no steps. Going
    // from 2 to 1 over two segments gives 2, 1.5, 1.
    const float t0 = float(i) / float(n), t1 = float(i + 1) / float(n);
    Capsule(points[i], points[i + 1], ra + (rb - ra) * t0, ra + (rb - ra) * t1, mat);
  }
}

void Sculptor::EllipsoidPair(Vector3 c, Vector3 r, int mat, Vector3 eulerDegrees) {
  Ellipsoid(c, r, mat, eulerDegrees);
  // Mirroring across z = 0 reverses turns about x and y but keeps those about z.
  Ellipsoid({c.x, c.y, -c.z}, r, mat, {-eulerDegrees.x, -eulerDegrees.y, eulerDegrees.z});
}

void Sculptor::CapsulePair(Vector3 a, Vector3 b, float ra, float rb, int mat) {
  Capsule(a, b, ra, rb, mat);
  Capsule({a.x, a.y, -a.z}, {b.x, b.y, -b.z}, ra, rb, mat);
}

float Sculptor::Noise(Vector3 p, float cell) const {
  const Vector3 s = p / cell;
  // Floor, unlike a cast to int, rounds negative positions down, so the pattern runs on evenly
  // across 0.
  const Vector3 f = glm::floor(s);
  const Vector3 t = s - f;
  // Eases the blend so that its slope is zero at lattice points and no creases show there.
  const Vector3 w = t * t * (3.0f - 2.0f * t);
  const int x = int(f.x), y = int(f.y), z = int(f.z);
  auto v = [&](int dx, int dy, int dz) { return Unit(Hash(x + dx, y + dy, z + dz, seed_ + 17u)); };
  const float x00 = glm::mix(v(0, 0, 0), v(1, 0, 0), w.x), x10 = glm::mix(v(0, 1, 0), v(1, 1, 0), w.x);
  const float x01 = glm::mix(v(0, 0, 1), v(1, 0, 1), w.x), x11 = glm::mix(v(0, 1, 1), v(1, 1, 1), w.x);
  return glm::mix(glm::mix(x00, x10, w.y), glm::mix(x01, x11, w.y), w.z);
}

void Sculptor::Cells(Vector3 p, float cell, float& nearest, float& second) const {
  const Vector3 s = p / cell;
  const Vector3 f = glm::floor(s);
  nearest = second = 1e9f;
  for (int dz = -1; dz <= 1; ++dz)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = int(f.x) + dx, y = int(f.y) + dy, z = int(f.z) + dz;
        const Vector3 jitter(Unit(Hash(x, y, z, seed_ + 101u)), Unit(Hash(x, y, z, seed_ + 202u)),
                             Unit(Hash(x, y, z, seed_ + 303u)));
        const float d = glm::length((Vector3(float(x), float(y), float(z)) + jitter - s)) * cell;
        // A new nearest point pushes the old one into second place. The gap between the two
        // shrinks to 0 on the border between patches, which is what callers test.
        if (d < nearest) {
          second = nearest;
          nearest = d;
        } else if (d < second) {
          second = d;
        }
      }
}

int Sculptor::filledCount() const {
  return int(std::count_if(cells_.begin(), cells_.end(), [](uint8_t m) { return m != 0; }));
}

VoxModel Sculptor::Finish(int onlyPart) const {
  // The box is measured over all parts, before onlyPart filters anything, so parts written
  // separately still line up.
  int lo[3] = {kSize, kSize, kSize}, hi[3] = {-1, -1, -1};
  for (int z = 0; z < kSize; ++z)
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (cells_[Index(x, y, z)]) {
          const int c[3] = {x, y, z};
          for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], c[i]);
            hi[i] = std::max(hi[i], c[i]);
          }
        }
  VoxModel m;
  m.hasPalette = true;
  if (hi[0] < 0) return m;
  // Stored with the file's axes: x, then depth (our z), then height (our y).
  m.size = {hi[0] - lo[0] + 1, hi[2] - lo[2] + 1, hi[1] - lo[1] + 1};

  static constexpr float kShades[4] = {0.86f, 0.94f, 1.0f, 1.07f};
  std::map<int, uint8_t> paletteIndex;  // material * 4 + shade -> colour index
  for (int z = lo[2]; z <= hi[2]; ++z)
    for (int y = lo[1]; y <= hi[1]; ++y)
      for (int x = lo[0]; x <= hi[0]; ++x) {
        const int mat = cells_[Index(x, y, z)];
        if (!mat || (onlyPart >= 0 && parts_[Index(x, y, z)] != onlyPart)) continue;
        // Blotches a few voxels wide mixed with per-voxel grain.
        const Vector3 p = DesignPos(x, y, z);
        const float n = 0.65f * Noise(p, 2.5f) + 0.35f * Unit(Hash(x, y, z, seed_));
        // A noise value of 1 would give 4, hence the clamp. For example 0.3 gives shade 1, a
        // factor of 0.94.
        const int shade = std::clamp(int(n * 4.0f), 0, 3);
        const int key = mat * 4 + shade;
        auto it = paletteIndex.find(key);
        if (it == paletteIndex.end()) {
          // Colours are numbered from 1 as they are first met, and entry index - 1 of the palette
          // holds them. With onlyPart the numbering covers the kept voxels only, so it can differ
          // between parts.
          const uint8_t index = static_cast<uint8_t>(paletteIndex.size() + 1);
          it = paletteIndex.emplace(key, index).first;
          const Material& mt = materials_[size_t(mat)];
          // The shade table is meant for a spread of 0.08. A spread of 0.04 halves each step, so
          // 0.86 becomes 0.93.
          const float f = 1.0f + (kShades[shade] - 1.0f) * (mt.spread / 0.08f);
          auto ch = [&](uint8_t v) { return static_cast<uint8_t>(std::clamp(std::lround(v * f), 0l, 255l)); };
          m.palette[index - 1u] = PackRgba(ch(mt.base.r), ch(mt.base.g), ch(mt.base.b));
        }
        m.voxels.push_back({static_cast<uint8_t>(x - lo[0]), static_cast<uint8_t>(z - lo[2]),
                            static_cast<uint8_t>(y - lo[1]), it->second});
      }
  return m;
}

}  // namespace kestrabo::modelgen
