/*
 * Sculpts the farm animals from ellipsoids, capsules and boxes, each function working only on the
 * Sculptor it is given. Colours are registered first, then the shapes are added, and coat patterns
 * come last as a Recolor pass that picks voxels by material and position. Those masks hold fixed
 * coordinates that match the shapes above them, so moving or resizing a shape means checking its
 * mask as well. Horse and Zebra share HorseShape and differ in the look they pass and in their
 * pattern.
 */
#include <cmath>

#include "tools/modelgen/Animals.h"
#include "tools/modelgen/Parts.h"

namespace kestrabo::modelgen {

void Cow(Sculptor& s) {
  const int white = s.Mat({236, 234, 226});
  const int black = s.Mat({44, 42, 46});
  const int pink = s.Mat({238, 162, 172});
  const int hoof = s.Mat({72, 62, 56});
  const int horn = s.Mat({232, 222, 190});
  const int nostril = s.Mat({120, 68, 80});
  const int eyeW = s.Mat(kEyeWhite, 0.02f), eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 17, 0}, {12, 6.5f, 6.5f}, white);
  // The legs' axes end at y = 13, but their rounded tops reach 15.4. Above them the belly has
  // curved up to about y = 14, so a shorter or thinner leg could lose touch with the body.
  Legs(s, 8, -8, 3.8f, 13, 2.4f, 2.0f, white);
  Hooves(s, 8, -8, 3.8f, 2.0f, 2.0f, hoof);
  s.Ellipsoid({-4, 10.5f, 0}, {2.8f, 2.0f, 2.6f}, pink);
  s.Capsule({9, 19, 0}, {13, 21, 0}, 4.0f, 3.4f, white);
  s.Ellipsoid({15, 20.5f, 0}, {4, 4.2f, 3.5f}, white);
  s.Ellipsoid({18.2f, 18.3f, 0}, {2.2f, 2.4f, 3.0f}, pink);
  s.EllipsoidPair({20.2f, 18.8f, 1.2f}, Vector3(0.6f), nostril);
  s.EllipsoidPair({13.4f, 23, 4}, {1.3f, 0.8f, 2.2f}, black, {0, 0, -15});
  s.CapsulePair({14, 24, 2.2f}, {14.6f, 26.6f, 3.6f}, 0.9f, 0.6f, horn);
  Eyes(s, {16.6f, 22, 3.0f}, 0.9f, eyeW, eyeB);
  s.Capsule({-12, 19, 0}, {-13.4f, 10, 0}, 0.8f, 0.7f, white);
  s.Ellipsoid({-13.5f, 9, 0}, {1, 1.8f, 1}, black);
  // Holstein patches: big soft blobs, never on the face.
  s.Recolor([&](Vector3 p, int m) {
    // Legs and tail are white too, so patches can run onto them, while horns, hooves, udder and
    // eyes have materials of their own and are left alone. The x limit keeps the front of the head
    // and the muzzle clear.
    if (m != white || p.x > 15.5f) return m;
    // The offset only chooses which stretch of the noise is read: changing it moves the patches
    // about. A higher threshold than 0.6 leaves less black.
    return s.Noise(p + Vector3(3, 0, 7), 5.0f) > 0.6f ? black : m;
  });
}

void Pig(Sculptor& s) {
  const int pink = s.Mat({242, 164, 168});
  const int darkPink = s.Mat({214, 118, 128});
  const int hoof = s.Mat({118, 84, 84});
  const int nostril = s.Mat({120, 50, 60});
  const int eyeW = s.Mat(kEyeWhite, 0.02f), eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 12, 0}, {10, 6.8f, 6.8f}, pink);
  Legs(s, 6, -6, 3.6f, 7, 2.3f, 2.0f, pink);
  Hooves(s, 6, -6, 3.6f, 2.0f, 1.4f, hoof);
  s.Ellipsoid({10, 13.5f, 0}, {4.2f, 4.5f, 4.5f}, pink);
  s.Capsule({13, 12.5f, 0}, {15.2f, 12.5f, 0}, 2.3f, 2.3f, darkPink);
  s.EllipsoidPair({16.8f, 12.7f, 0.9f}, {0.5f, 0.7f, 0.5f}, nostril);
  s.EllipsoidPair({9.6f, 18, 2.6f}, {1.6f, 2.2f, 1.1f}, darkPink, {20, 0, -25});
  Eyes(s, {12.3f, 15.2f, 3.2f}, 0.8f, eyeW, eyeB);
  // The curl swings out to z = 1 and back to the centre line, so it is a single chain and the one
  // shape of the pig that is not mirrored.
  s.Chain({{-9.5f, 13, 0}, {-11.5f, 14.5f, 0}, {-12.3f, 13, 1}, {-11.3f, 12, 0.5f}, {-12, 11, 0}}, 0.7f, 0.6f,
          darkPink);
}

void Sheep(Sculptor& s) {
  const int wool = s.Mat({240, 236, 222}, 0.06f);
  const int face = s.Mat({62, 56, 56});
  const int leg = s.Mat({74, 68, 64});
  const int eyeW = s.Mat(kEyeWhite, 0.02f), eyeB = s.Mat(kEyeBlack, 0.02f);

  const Vector3 c(0, 15, 0), r(10.5f, 7, 7.5f);
  s.Ellipsoid(c, r, wool);
  // Fleece: curls all over the body.
  for (int a = 0; a < 14; ++a)
    for (int b = -2; b <= 3; ++b) {
      // Fourteen curls to a ring stand about 0.45 radians apart. Each ring is turned 0.3 further
      // than the one below, so the curls don't line up in columns.
      const float az = float(a) / 14.0f * 6.2831853f + float(b) * 0.3f;
      // Six rings, from about 48 degrees below the middle to 72 above, which leaves the underside
      // free of curls.
      const float el = float(b) * 0.42f;
      const Vector3 dir(std::cos(az) * std::cos(el), std::sin(el), std::sin(az) * std::cos(el));
      // Multiplying the unit direction by r stretches it onto the body's ellipsoid, and 0.92 sinks
      // the centre a little below the surface so that the curl bulges out without coming loose.
      // The curl at a = 0, b = 0 is centred at x = 9.66 and reaches 11.96, where the body ends at
      // 10.5.
      s.Ellipsoid(c + dir * r * 0.92f, Vector3(2.3f), wool);
    }
  Legs(s, 6, -6, 3.5f, 10, 1.5f, 1.3f, leg);
  s.Ellipsoid({12, 16, 0}, {3.5f, 3.8f, 3.0f}, face, {0, 0, -20});
  s.Ellipsoid({10.6f, 19.3f, 0}, {2.9f, 2.3f, 3.3f}, wool);
  s.EllipsoidPair({10.8f, 17.8f, 3.6f}, {1, 0.7f, 2}, face, {0, 0, -10});
  Eyes(s, {13.2f, 17.4f, 2.3f}, 0.8f, eyeW, eyeB);
  s.Ellipsoid({-10.5f, 15, 0}, Vector3(2.2f), wool);
}

namespace {

// Build and colours of one horse-shaped animal. Callers fill it by position, so the order of the
// fields matters: the four colours, then the sizes, which may be left at their defaults.
struct HorseLook {
  Rgb coat, mane, hoof, muzzle;
  float scale = 1.0f;  // zebras and donkeys are smaller than horses
  // In model units and not multiplied by scale, so a smaller animal needs a smaller value here as
  // well.
  float legLength = 15.0f;
  // Multiplied by scale, unlike legLength.
  float earLength = 2.2f;
};

// Horse-shaped animals: body, long legs, arched neck, long head pointing
// down-forward. Returns the coat material for patterns.
int HorseShape(Sculptor& s, const HorseLook& k, int& maneMat, int& muzzleMat) {
  const int coat = s.Mat(k.coat);
  // Mane and muzzle go back through the reference parameters, so that a caller's Recolor can test
  // for them along with the returned coat.
  maneMat = s.Mat(k.mane);
  const int hoof = s.Mat(k.hoof);
  muzzleMat = s.Mat(k.muzzle);
  const int eyeW = s.Mat(kEyeWhite, 0.02f), eyeB = s.Mat(kEyeBlack, 0.02f);
  const float f = k.scale;
  // Everything but the floor hangs on this height, so longer legs lift body, neck, head and tail
  // together. The horse gets 15 + 5 = 20, the zebra 13 + 4.5 = 17.5.
  const float body = k.legLength + 5.0f * f;  // height of the body's centre

  s.Ellipsoid({0, body, 0}, {11 * f, 6 * f, 5.5f * f}, coat);
  Legs(s, 8 * f, -8 * f, 3 * f, body - 3 * f, 2.2f * f, 1.6f * f, coat);
  Hooves(s, 8 * f, -8 * f, 3 * f, 1.8f * f, 2.2f * f, hoof);
  const Vector3 neckA(8.5f * f, body + 3 * f, 0), neckB(13 * f, body + 11 * f, 0);
  s.Capsule(neckA, neckB, 3.6f * f, 2.6f * f, coat);
  const Vector3 headA(13.5f * f, body + 11.5f * f, 0), headB(17.5f * f, body + 6 * f, 0);
  s.Capsule(headA, headB, 2.6f * f, 2.0f * f, coat);
  s.Ellipsoid(headB + Vector3(0.2f * f, 0, 0), {1.8f * f, 1.8f * f, 2.0f * f}, muzzleMat);
  s.EllipsoidPair(headB + Vector3(1.6f * f, 0.4f * f, 0.9f * f), Vector3(0.5f * f), eyeB);
  s.CapsulePair(headA + Vector3(-0.5f * f, 1.8f * f, 1.2f * f),
                headA + Vector3(-1.0f * f, (1.8f + k.earLength) * f, 1.5f * f), 0.8f * f, 0.5f * f, coat);
  // Mane along the back of the neck, then the forelock.
  const Vector3 back = glm::normalize(Vector3(-(neckB.y - neckA.y), neckB.x - neckA.x, 0));
  // `back` is the neck's direction turned a quarter, pointing up and to the rear. At scale 1 the
  // mane reaches 2.9 + 1.3 = 4.2 from the neck's axis at the base, where the neck's radius is 3.6,
  // and 1.9 + 1.1 = 3.0 against 2.6 at the top, so a low ridge stands out all along.
  s.Capsule(neckA + back * 2.9f * f, neckB + back * 1.9f * f + Vector3(0, 1.2f * f, 0), 1.3f * f, 1.1f * f, maneMat);
  Eyes(s, headA + Vector3(1.3f * f, -1.5f * f, 2.0f * f), 0.8f * f, eyeW, eyeB);
  s.Chain({{-10.5f * f, body + 2 * f, 0}, {-13 * f, body - 1 * f, 0}, {-13.5f * f, body - 8 * f, 0}}, 1.4f * f,
          1.0f * f, maneMat);
  return coat;
}

}  // namespace

void Horse(Sculptor& s) {
  int mane, muzzle;
  const int coat = HorseShape(s, {{152, 96, 56}, {58, 38, 28}, {46, 40, 38}, {110, 70, 45}}, mane, muzzle);
  // The mask below fits the default scale and leg length, where the head runs from (13.5, 31.5)
  // down to (17.5, 26). With other sizes in the look, its x and y limits have to move along.
  const int blaze = s.Mat({242, 238, 228});
  // A white blaze down the front of the face.
  s.Recolor(
      [&](Vector3 p, int m) { return (m == coat && p.x > 14.8f && p.y > 23.5f && std::abs(p.z) < 0.9f) ? blaze : m; });
}

void Zebra(Sculptor& s) {
  int mane, muzzle;
  const int coat =
      HorseShape(s, {{242, 242, 236}, {30, 30, 34}, {30, 30, 34}, {40, 38, 40}, 0.9f, 13.0f, 2.0f}, mane, muzzle);
  s.Recolor([&](Vector3 p, int m) {
    // The mane material takes part too, so mane and tail are striped like the coat.
    if (m != coat && m != mane) return m;
    float band;
    // Tested first, so below this height the rings win whatever x is, and the end of the tail gets
    // them as well. A ring and its gap take 2 pi / 1.7, about 3.7 units: y = 1 gives 0.99 and is
    // dark, y = 3 gives -0.93 and is pale.
    if (p.y < 13.5f)
      band = std::sin(p.y * 1.7f);  // rings round the legs
    else if (p.x > 7.0f)
      band = std::sin((p.y - 0.55f * p.x) * 1.5f);  // neck and head
    else
      band = std::sin(p.x * 1.35f + p.y * 0.45f);  // body
    // A threshold above 0 makes the dark stripes narrower than the pale ones, about 44% of each
    // period.
    return band > 0.2f ? mane : coat;
  });
}

void Donkey(Sculptor& s) {
  // The donkey is built from its own numbers, not through HorseShape, so changes made there don't
  // reach it.
  const int grey = s.Mat({136, 128, 120});
  const int light = s.Mat({218, 212, 202});
  const int dark = s.Mat({62, 56, 54});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 16, 0}, {10, 6, 5.5f}, grey);
  Legs(s, 6.5f, -6.5f, 3, 13, 2.0f, 1.6f, grey);
  Hooves(s, 6.5f, -6.5f, 3, 1.7f, 1.8f, dark);
  s.Capsule({8, 18, 0}, {12, 24, 0}, 3.5f, 2.8f, grey);
  s.Capsule({12.5f, 25, 0}, {16, 20.5f, 0}, 2.8f, 2.3f, grey);
  s.Ellipsoid({16.3f, 20.5f, 0}, {2.0f, 2.0f, 2.3f}, light);
  s.EllipsoidPair({17.8f, 20.9f, 0.9f}, Vector3(0.5f), dark);
  s.CapsulePair({12, 27, 1.3f}, {11, 33, 2.6f}, 1.1f, 0.9f, grey);
  s.EllipsoidPair({11.1f, 32.6f, 2.5f}, {1, 1, 0.9f}, dark);
  s.Capsule({6.2f, 21.5f, 0}, {10.2f, 27.5f, 0}, 1.0f, 0.8f, dark);
  s.EllipsoidPair({13.8f, 24.6f, 2.2f}, Vector3(1.2f), light);
  // The pupil reaches out to z = 3.5 and the pale ring round it to 3.4, so it stays visible from
  // the side.
  s.EllipsoidPair({14.2f, 24.6f, 2.8f}, Vector3(0.7f), eyeB);
  s.Capsule({-10, 17, 0}, {-11.5f, 10, 0}, 0.8f, 0.8f, grey);
  s.Ellipsoid({-11.6f, 9, 0}, {1, 2, 1}, dark);
  // Pale belly and a dark stripe along the spine.
  s.Recolor([&](Vector3 p, int m) {
    if (m != grey) return m;
    // The legs are grey and lie within these limits, so they turn pale along with the belly. The
    // tail, at x = -10 and beyond, stays grey.
    if (p.y < 13.0f && std::abs(p.x) < 9.0f) return light;
    // The back tops out at y = 22, so the stripe takes only its uppermost unit; the x limit ends
    // it before the head.
    if (std::abs(p.z) < 0.9f && p.y > 21.0f && p.x < 8.0f) return dark;
    return m;
  });
}

void Chicken(Sculptor& s) {
  const int white = s.Mat({246, 242, 230}, 0.05f);
  const int wing = s.Mat({226, 220, 206});
  const int red = s.Mat({222, 44, 40});
  const int beak = s.Mat({246, 170, 40});
  const int leg = s.Mat({244, 196, 60});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 10, 0}, {7.5f, 5.8f, 5.3f}, white);
  s.Ellipsoid({4, 10.5f, 0}, {4.2f, 5.2f, 4.6f}, white);
  s.Ellipsoid({-6.5f, 14, 0}, {2.6f, 4.6f, 2.4f}, wing, {0, 0, 25});
  s.EllipsoidPair({-0.5f, 10.5f, 4.6f}, {5.2f, 3.2f, 1.4f}, wing, {0, 0, -10});
  s.Capsule({4.5f, 12, 0}, {5.5f, 15.5f, 0}, 2.8f, 2.6f, white);
  s.Ellipsoid({5.8f, 16, 0}, {2.9f, 3.1f, 2.6f}, white);
  s.Ellipsoid({5.8f, 19.3f, 0}, {2.3f, 1.5f, 0.8f}, red);
  s.Ellipsoid({4.3f, 19.4f, 0}, {1.0f, 1.3f, 0.7f}, red);
  s.Ellipsoid({8.0f, 13.6f, 0}, {0.9f, 1.4f, 0.7f}, red);
  s.Capsule({8.2f, 15.8f, 0}, {10.0f, 15.4f, 0}, 1.0f, 0.5f, beak);
  s.EllipsoidPair({7.0f, 16.8f, 2.1f}, Vector3(0.7f), eyeB);
  s.CapsulePair({1, 5.5f, 2}, {1, 0.8f, 2}, 0.8f, 0.7f, leg);
  // Feet flat on the floor, reaching forward from the legs at x = 1. They are mirrored by hand:
  // the second box swaps and negates the z bounds, which keeps the smaller corner first.
  s.Box({-0.2f, 0, 1.2f}, {3.6f, 0.8f, 2.8f}, leg);
  s.Box({-0.2f, 0, -2.8f}, {3.6f, 0.8f, -1.2f}, leg);
}

void Duck(Sculptor& s) {
  const int grey = s.Mat({176, 174, 168});
  const int brown = s.Mat({128, 74, 48});
  const int green = s.Mat({40, 116, 64});
  const int white = s.Mat({246, 246, 240}, 0.03f);
  const int wing = s.Mat({132, 112, 92});
  const int blue = s.Mat({60, 84, 204});
  const int dark = s.Mat({42, 42, 48});
  const int beak = s.Mat({236, 194, 52});
  const int foot = s.Mat({240, 136, 40});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  // Front and back are the same x, so the two pairs that Legs draws fall on the same spot and the
  // duck has two legs.
  Legs(s, 1.5f, 1.5f, 2, 4, 0.8f, 0.7f, foot);
  s.EllipsoidPair({2.8f, 0.5f, 2}, {2.2f, 0.5f, 1.6f}, foot);
  s.Ellipsoid({0, 8, 0}, {9, 5, 5.5f}, grey);
  s.Ellipsoid({5, 8.5f, 0}, {4.2f, 4.5f, 4.6f}, brown);
  s.Ellipsoid({-9, 10, 0}, {2.6f, 1.6f, 2.6f}, dark, {0, 0, 20});
  s.EllipsoidPair({-1, 9.8f, 4.8f}, {6.2f, 3.0f, 1.3f}, wing);
  s.EllipsoidPair({-2, 9.6f, 5.8f}, {1.6f, 0.8f, 0.5f}, blue);
  s.Capsule({6, 11, 0}, {7.5f, 14, 0}, 2.3f, 2.2f, green);
  s.Ellipsoid({8, 15.5f, 0}, {3.1f, 2.9f, 2.7f}, green);
  s.Ellipsoid({11.3f, 14.8f, 0}, {2.3f, 0.8f, 1.4f}, beak);
  s.EllipsoidPair({9.2f, 16.3f, 2.2f}, Vector3(0.7f), eyeB);
  // White neck ring from y = 11.3 to 12.5. The neck starts at y = 11 and the head, green as well,
  // only at 12.6, so the ring stays clear of the head.
  s.Recolor([&](Vector3 p, int m) { return (m == green && std::abs(p.y - 11.9f) < 0.6f) ? white : m; });
}

void Rabbit(Sculptor& s) {
  const int fur = s.Mat({176, 146, 118});
  const int cream = s.Mat({236, 222, 200});
  const int pink = s.Mat({238, 164, 170});
  const int white = s.Mat({248, 248, 246}, 0.03f);
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 7, 0}, {7, 7, 5.5f}, fur);
  s.EllipsoidPair({-1.5f, 4, 3.5f}, {5, 3.5f, 2.5f}, fur);
  s.EllipsoidPair({1.5f, 0.8f, 3.5f}, {4, 0.9f, 1.6f}, fur);
  s.CapsulePair({5, 6, 1.8f}, {6, 1.5f, 1.8f}, 1.2f, 1.1f, fur);
  s.EllipsoidPair({6.3f, 1.2f, 1.8f}, {1.6f, 1.2f, 1.2f}, fur);
  s.Ellipsoid({4, 7, 0}, {3.2f, 5, 4}, cream);
  s.Ellipsoid({6.5f, 13.5f, 0}, {4, 3.6f, 3.5f}, fur);
  s.EllipsoidPair({8.4f, 12.4f, 1.6f}, {1.8f, 1.5f, 1.4f}, cream);
  s.Ellipsoid({10.4f, 13.4f, 0}, Vector3(0.8f), pink);
  s.EllipsoidPair({8.6f, 14.6f, 2.4f}, Vector3(0.9f), eyeB);
  s.EllipsoidPair({5, 21, 1.7f}, {1.5f, 5.5f, 1.0f}, fur, {10, 0, 10});
  // The lining has the same tilt as the ear and nearly the same centre, so it runs along it; turn
  // or move the two together.
  s.EllipsoidPair({5.7f, 21, 1.8f}, {0.6f, 4.5f, 0.6f}, pink, {10, 0, 10});
  s.Ellipsoid({-7, 6, 0}, Vector3(2.1f), white);
}

void Cat(Sculptor& s) {
  const int orange = s.Mat({228, 142, 62});
  const int dark = s.Mat({168, 88, 34});
  const int white = s.Mat({246, 240, 230}, 0.04f);
  const int pink = s.Mat({236, 150, 160});
  const int iris = s.Mat({110, 196, 80}, 0.03f);
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 12, 0}, {9, 4.5f, 4.5f}, orange);
  Legs(s, 6, -6, 2.5f, 9, 1.5f, 1.3f, orange);
  // One pair of paws for each pair of legs, set half a unit forward; the x values must match those
  // given to Legs.
  for (float x : {6.0f, -6.0f}) s.EllipsoidPair({x + 0.5f, 0.9f, 2.5f}, {1.8f, 0.9f, 1.4f}, white);
  s.Ellipsoid({10, 17, 0}, {4, 3.6f, 4}, orange);
  s.Ellipsoid({13, 16, 0}, {1.7f, 1.6f, 2.3f}, white);
  s.Ellipsoid({14.5f, 16.8f, 0}, Vector3(0.6f), pink);
  // Shrinking the radius from 1.8 to 0.3 makes the ear pointed. The pink lining is the same shape,
  // thinner, shorter and 0.6 further forward.
  s.CapsulePair({9.7f, 19.5f, 2.4f}, {9.6f, 23, 2.7f}, 1.8f, 0.3f, orange);
  s.CapsulePair({10.3f, 19.8f, 2.4f}, {10.2f, 22, 2.6f}, 0.9f, 0.2f, pink);
  s.EllipsoidPair({12.6f, 18, 2.7f}, Vector3(1.1f), iris);
  s.EllipsoidPair({13.1f, 18, 3.2f}, {0.4f, 0.9f, 0.4f}, eyeB);
  s.Chain({{-8.5f, 13.5f, 0}, {-11.5f, 16, 0}, {-12.5f, 20, 0}, {-11.5f, 23, 0}}, 1.3f, 1.0f, orange);
  // Tabby stripes, a pale chest and a dark tail tip.
  s.Recolor([&](Vector3 p, int m) {
    if (m != orange) return m;
    // The tests run from the special places to the general one: chest and tail tip return first,
    // so no stripe crosses them.
    if (p.x > 6.5f && p.x < 10.5f && p.y < 14.5f && p.y > 7.5f) return white;
    if (p.y > 22.0f && p.x < -9.0f) return dark;
    // On the body the phase follows mainly x, which gives slightly slanted bands round the trunk;
    // from x = 7 on, neck and head, it follows y, which gives level ones. At y = 12, x = -2 gives
    // sin(1.4) = 0.99 and is dark, while x = 1 gives sin(4.7) = -1 and stays orange.
    const float band = p.x < 7.0f ? std::sin(p.x * 1.1f + 0.3f * p.y) : std::sin(p.y * 1.6f);
    // The y limit keeps the lower legs and the lowest part of the belly plain.
    return (band > 0.55f && p.y > 9.0f) ? dark : m;
  });
}

void Dog(Sculptor& s) {
  const int tan = s.Mat({206, 150, 90});
  const int black = s.Mat({46, 40, 38});
  const int white = s.Mat({246, 242, 236}, 0.04f);
  const int brown = s.Mat({142, 86, 46});
  const int collar = s.Mat({212, 40, 42});
  const int nose = s.Mat(kNoseBlack, 0.03f);
  const int eyeW = s.Mat(kEyeWhite, 0.02f), eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 13, 0}, {10, 5, 5}, tan);
  Legs(s, 6.5f, -6.5f, 2.8f, 10, 1.8f, 1.5f, white);
  s.Ellipsoid({8, 11, 0}, {3, 3.5f, 3.5f}, white);
  s.Capsule({8, 15, 0}, {10, 18, 0}, 3, 2.6f, tan);
  // Wider than the neck, whose radius goes from 3 to 2.6, so the collar stands out all round it.
  s.Capsule({8.5f, 15.6f, 0}, {8.9f, 16.4f, 0}, 3.3f, 3.1f, collar);
  s.Ellipsoid({11, 19.5f, 0}, {3.8f, 3.8f, 3.5f}, tan);
  s.Capsule({13, 18, 0}, {16, 17.6f, 0}, 2.0f, 1.7f, white);
  s.Ellipsoid({16.7f, 18.1f, 0}, {0.9f, 0.9f, 1.1f}, nose);
  s.EllipsoidPair({10.2f, 17.8f, 3.7f}, {1.6f, 3.5f, 0.9f}, brown, {0, 0, -10});
  Eyes(s, {12.9f, 20.5f, 2.5f}, 0.8f, eyeW, eyeB);
  s.Capsule({-9.5f, 15, 0}, {-12.5f, 20, 0}, 1.0f, 0.8f, tan);
  s.Ellipsoid({-12.7f, 20.6f, 0}, {1, 1.2f, 1}, white);
  // Black saddle, tan upper legs, a white blaze.
  s.Recolor([&](Vector3 p, int m) {
    // The body's back reaches y = 18, so the saddle covers its upper part. The tail starts beyond
    // x = -8 and stays tan.
    if (m == tan && p.y > 14.5f && std::abs(p.x) < 8.0f) return black;
    // The legs were drawn white in full; this turns them tan between y = 5 and 10, for x from 4 to
    // 9 on either side of the middle, and leaves white socks below. Voxels changed here are not
    // tested again in this pass, so none of them can become part of the saddle or the blaze.
    if (m == white && p.y > 5.0f && p.y < 10.0f && std::abs(std::abs(p.x) - 6.5f) < 2.5f) return tan;
    if (m == tan && p.x > 11.8f && std::abs(p.z) < 0.8f && p.y > 19.0f) return white;
    return m;
  });
}

}  // namespace kestrabo::modelgen
