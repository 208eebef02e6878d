#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/MathTypes.h"
#include "game/voxels/VoxModel.h"

namespace kestrabo::modelgen {

using engine::Vector3;

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// Builds a voxel model from primitives in design units: x runs along the
// body (head towards +x), y up from the floor at 0, z across the body with
// its centre line at 0. One design unit is one voxel at scale 1; a smaller
// scale makes the same animal from fewer voxels, keeping thin parts at
// least one voxel thick. Later strokes paint over earlier ones.
class Sculptor {
 public:
  explicit Sculptor(float scale = 1.0f, uint32_t seed = 1);

  float scale() const { return scale_; }

  // A part colour; every voxel of it gets one of four shades of `base`.
  int Mat(Rgb base, float spread = 0.08f);

  // Shapes. `mat` 0 carves the shape out instead.
  void Ellipsoid(Vector3 c, Vector3 r, int mat, Vector3 eulerDegrees = Vector3(0.0f));
  void Box(Vector3 lo, Vector3 hi, int mat);
  // A round-ended cone from a (radius ra) to b (radius rb).
  void Capsule(Vector3 a, Vector3 b, float ra, float rb, int mat);
  void Capsule(Vector3 a, Vector3 b, float r, int mat) { Capsule(a, b, r, r, mat); }
  // A polyline of capsules whose radius goes from ra to rb along it.
  void Chain(const std::vector<Vector3>& points, float ra, float rb, int mat);

  // The same stroke on both sides of the centre line: `c` gives the +z side.
  void EllipsoidPair(Vector3 c, Vector3 r, int mat, Vector3 eulerDegrees = Vector3(0.0f));
  void CapsulePair(Vector3 a, Vector3 b, float ra, float rb, int mat);
  void CapsulePair(Vector3 a, Vector3 b, float r, int mat) { CapsulePair(a, b, r, r, mat); }

  // Repaints filled voxels: fn(design position, current material) returns
  // the new material, or the current one to leave it.
  template <class Fn>
  void Recolor(Fn fn) {
    for (int z = 0; z < kSize; ++z)
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          uint8_t& m = cells_[Index(x, y, z)];
          if (m != 0) m = static_cast<uint8_t>(fn(DesignPos(x, y, z), int(m)));
        }
  }

  // What is drawn from here on belongs to this part (0 at the start); a
  // part can be written on its own in the box of the whole model, as a
  // bird's wings are, to move apart from the body.
  void SetPart(int part) { part_ = part; }

  // Crops to the filled voxels, puts the lowest layer on the floor, shades
  // and builds the palette; with `onlyPart`, keeps that part's voxels only,
  // in the same box.
  VoxModel Finish(int onlyPart = -1) const;
  int filledCount() const;

  // 0..1 value noise in design units; for patterns.
  float Noise(Vector3 p, float cell) const;
  // Distance to the nearest and second-nearest of a jittered lattice of
  // points `cell` apart; for patches.
  void Cells(Vector3 p, float cell, float& nearest, float& second) const;

 private:
  static constexpr int kSize = 64;
  static constexpr float kMinRadius = 0.85f;

  static size_t Index(int x, int y, int z) {
    return size_t(x) + size_t(kSize) * (size_t(y) + size_t(kSize) * size_t(z));
  }
  Vector3 ToCanvas(Vector3 p) const;
  Vector3 DesignPos(int x, int y, int z) const;
  template <class Inside>
  void Stroke(Vector3 lo, Vector3 hi, int mat, Inside inside);

  struct Material {
    Rgb base;
    float spread;
  };

  float scale_;
  uint32_t seed_;
  Vector3 origin_;
  std::vector<uint8_t> cells_;
  std::vector<uint8_t> parts_;
  int part_ = 0;
  std::vector<Material> materials_;
};

}  // namespace kestrabo::modelgen
