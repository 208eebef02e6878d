#pragma once
#include "tools/modelgen/Sculptor.h"

namespace kestrabo::modelgen {

// Shared colours: a few reused by many animals so they read alike.
inline constexpr Rgb kEyeBlack{24, 22, 26};
inline constexpr Rgb kEyeWhite{250, 250, 250};
inline constexpr Rgb kNoseBlack{34, 30, 32};

// A pair of eyes: a white ball with a dark pupil set towards the outside
// and the front, `c` on the +z side of the head.
inline void Eyes(Sculptor& s, Vector3 c, float r, int white, int pupil) {
  s.EllipsoidPair(c, Vector3(r), white);
  s.EllipsoidPair({c.x + r * 0.35f, c.y, c.z + r * 0.45f}, Vector3(r * 0.7f), pupil);
}

// Four legs straight down from `top` height to the floor; `front`/`back`
// are their x positions and `z` the distance from the centre line.
inline void Legs(Sculptor& s, float front, float back, float z, float top, float rTop, float rBottom, int mat) {
  for (float x : {front, back}) s.CapsulePair({x, top, z}, {x, rBottom, z}, rTop, rBottom, mat);
}

// Hooves: flat-topped blocks at the foot of each leg.
inline void Hooves(Sculptor& s, float front, float back, float z, float r, float height, int mat) {
  for (float x : {front, back})
    for (float side : {z, -z}) s.Box({x - r, 0.0f, side - r}, {x + r, height, side + r}, mat);
}

// Whether p lies inside the (axis-aligned) ellipsoid: for masks in Recolor.
inline bool InEllipsoid(Vector3 p, Vector3 c, Vector3 r) {
  const Vector3 d = (p - c) / r;
  return glm::dot(d, d) <= 1.0f;
}

}  // namespace kestrabo::modelgen
