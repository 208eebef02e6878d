/*
 * Sculpts the five bonus birds in mid-flight: each function registers its colours, then adds body,
 * tail, wings, head, bill and eyes to the Sculptor it is given. Only Wings draws under kWingPart
 * and the rest stays in part 0, which lets the catalog build body and wings apart. Recolor calls
 * sit between the shapes, right after the piece they paint, so the order of the calls matters.
 * Their masks hold fixed coordinates, so moving a shape means moving its mask too.
 */
#include <cmath>

#include "tools/modelgen/Animals.h"
#include "tools/modelgen/Parts.h"

namespace kestrabo::modelgen {

namespace {

// Raised wings: flat ellipsoids tilted up and out from the shoulders, a
// part of their own so that the game can beat them.
void Wings(Sculptor& s, Vector3 shoulder, Vector3 r, float lift, int mat) {
  s.SetPart(kWingPart);
  // The centre lies r.z out from the shoulder along the lifted direction, so the inner tip sits on
  // the shoulder and the tilt of -lift follows the same line. For the hen, lift 35 and r.z 6 move
  // the centre up 3.4 and out 4.9, to about (-0.5, 15.4, 7.9).
  s.EllipsoidPair(shoulder + Vector3(0, r.z * std::sin(glm::radians(lift)), r.z * std::cos(glm::radians(lift))), r, mat,
                  {-lift, 0, 0});
  // Back to part 0, or the head, bill and eyes added after the wings would count as wing.
  s.SetPart(0);
}

}  // namespace

void FlyingHen(Sculptor& s) {
  const int white = s.Mat({246, 242, 230}, 0.05f);
  const int wing = s.Mat({224, 218, 204});
  const int red = s.Mat({222, 44, 40});
  const int beak = s.Mat({246, 170, 40});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 10, 0}, {8, 5.5f, 5.5f}, white);
  s.Ellipsoid({-7.5f, 12.5f, 0}, {2.6f, 4, 2.4f}, wing, {0, 0, 30});
  Wings(s, {-0.5f, 12, 3}, {5, 1.3f, 6}, 35, wing);
  s.Ellipsoid({7, 14, 0}, {3.2f, 3.4f, 3}, white);
  s.Ellipsoid({7, 17.7f, 0}, {2.4f, 1.5f, 0.9f}, red);
  s.Ellipsoid({9.2f, 11.6f, 0}, {0.9f, 1.4f, 0.8f}, red);
  s.Capsule({9.6f, 14, 0}, {11.6f, 13.6f, 0}, 1.1f, 0.5f, beak);
  s.EllipsoidPair({8.4f, 15, 2.4f}, Vector3(0.8f), eyeB);
  s.CapsulePair({-1, 5.5f, 2}, {-4, 4, 2}, 0.8f, 0.7f, beak);
}

void FlyingChick(Sculptor& s) {
  const int yellow = s.Mat({252, 218, 70});
  const int wing = s.Mat({240, 190, 50});
  const int beak = s.Mat({246, 140, 40});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 8, 0}, {6.5f, 6, 6}, yellow);
  s.Ellipsoid({4, 12, 0}, {4.2f, 4.2f, 4.2f}, yellow);
  Wings(s, {-0.5f, 9.5f, 3.5f}, {3, 1.2f, 3.5f}, 40, wing);
  s.Capsule({8, 12, 0}, {9.8f, 11.6f, 0}, 1.1f, 0.5f, beak);
  s.EllipsoidPair({6.8f, 13.4f, 2.6f}, Vector3(0.9f), eyeB);
  s.Ellipsoid({-6.5f, 9, 0}, {1.5f, 1.5f, 2}, wing);
}

void FlyingCrow(Sculptor& s) {
  const int black = s.Mat({40, 40, 50});
  const int sheen = s.Mat({56, 60, 86});
  const int beak = s.Mat({84, 84, 90});
  const int eyeW = s.Mat({230, 230, 230}, 0.02f), eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 10, 0}, {8, 3.8f, 3.8f}, black);
  s.Ellipsoid({-10, 10.5f, 0}, {4, 0.9f, 3}, black);
  Wings(s, {-0.5f, 11, 2.5f}, {4, 0.9f, 8}, 22, sheen);
  s.Ellipsoid({8.5f, 11.5f, 0}, {3, 2.8f, 2.8f}, black);
  s.Capsule({10.8f, 11.4f, 0}, {14, 10.8f, 0}, 1.2f, 0.4f, beak);
  s.EllipsoidPair({9.7f, 12.6f, 2.0f}, Vector3(0.7f), eyeW);
  // The pupil reaches out to z = 2.85 and the white only to 2.7, so it shows from the side.
  s.EllipsoidPair({10.0f, 12.6f, 2.4f}, Vector3(0.45f), eyeB);
}

void FlyingHornBill(Sculptor& s) {
  const int black = s.Mat({36, 36, 40});
  const int white = s.Mat({244, 244, 238}, 0.03f);
  const int yellow = s.Mat({250, 196, 40});
  const int orange = s.Mat({230, 96, 36});
  const int eyeW = s.Mat({240, 230, 160}, 0.02f), eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 10, 0}, {7.5f, 4, 4}, black);
  // White belly: the body's underside is at y = 6, so this takes its lowest 2 units, behind x = 4.
  s.Recolor([&](Vector3 p, int m) { return (m == black && p.y < 8.0f && p.x < 4.0f) ? white : m; });
  s.Ellipsoid({-10, 10, 0}, {4.5f, 1, 2.5f}, white);
  // The tail ends at x = -14.5 and gets a black tip 2.5 long; the whitened belly stops at -7.5,
  // out of reach.
  s.Recolor([&](Vector3 p, int m) { return (m == white && p.x < -12.0f) ? black : m; });
  Wings(s, {-0.5f, 11, 2.5f}, {4, 1, 7.5f}, 25, black);
  // Body and wings share black, but the body is only 4 wide to each side, so this whitens just the
  // outer wings, which reach about z = 16.
  s.Recolor([&](Vector3 p, int m) { return (m == black && std::abs(p.z) > 8.5f) ? white : m; });
  s.Ellipsoid({7.5f, 12, 0}, {3, 3, 2.8f}, black);
  // The great curved bill with its casque on top.
  s.Chain({{9.5f, 12, 0}, {13, 11.5f, 0}, {16, 10, 0}}, 1.6f, 0.5f, yellow);
  s.Capsule({9.8f, 14, 0}, {14, 13, 0}, 1.4f, 0.7f, orange);
  s.EllipsoidPair({8.6f, 13, 2.1f}, Vector3(0.7f), eyeW);
  s.EllipsoidPair({8.9f, 13, 2.5f}, Vector3(0.45f), eyeB);
}

void FlyingParrot(Sculptor& s) {
  const int red = s.Mat({220, 36, 36});
  const int yellow = s.Mat({250, 206, 40});
  const int blue = s.Mat({36, 92, 214});
  const int face = s.Mat({246, 242, 236}, 0.02f);
  const int beakTop = s.Mat({236, 226, 204}, 0.03f);
  const int beakLow = s.Mat({44, 40, 44});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 10, 0}, {6.5f, 3.8f, 3.8f}, red);
  s.Chain({{-6, 10, 0}, {-11, 9.5f, 0}, {-16, 9, 0}}, 1.6f, 0.6f, red);
  s.Recolor([&](Vector3 p, int m) { return (m == red && p.x < -11.5f) ? blue : m; });
  Wings(s, {0, 11, 2.5f}, {3.5f, 0.9f, 7}, 25, red);
  // Bands across the wings: yellow near the body, blue at the tips.
  s.Recolor([&](Vector3 p, int m) {
    // The red body is 3.8 wide to each side and stays inside the 4.0 limit. On a wing, z = 5 gives
    // yellow and z = 10 blue.
    if (m != red || std::abs(p.z) < 4.0f) return m;
    return std::abs(p.z) > 7.5f ? blue : yellow;
  });
  s.Ellipsoid({6.8f, 12, 0}, {3, 3, 2.8f}, red);
  s.EllipsoidPair({7.6f, 12, 2.0f}, {1.4f, 1.2f, 0.9f}, face);
  s.Chain({{9.2f, 12.5f, 0}, {10.8f, 12, 0}, {11.2f, 10.5f, 0}}, 1.3f, 0.5f, beakTop);
  s.Capsule({9.2f, 10.8f, 0}, {10.3f, 10.4f, 0}, 0.9f, 0.5f, beakLow);
  s.EllipsoidPair({7.7f, 12.3f, 2.6f}, Vector3(0.5f), eyeB);
}

}  // namespace kestrabo::modelgen
