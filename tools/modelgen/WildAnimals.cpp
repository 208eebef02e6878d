/*
 * Draws wild animals, one function each, as a fixed run of strokes on a Sculptor in design units.
 * A function first registers its materials, then lays down the large shapes and covers them with
 * details, because later strokes win. Recolor passes add markings; they see only what has been
 * drawn so far and pick cells by material number, so where a pass stands among the strokes decides
 * what it can touch. The caller supplies the Sculptor and calls Finish afterwards. Most animals
 * look along +x, but the koala and the owl face -z.
 */
#include <cmath>

#include "tools/modelgen/Animals.h"
#include "tools/modelgen/Parts.h"

namespace kestrabo::modelgen {

void Elephant(Sculptor& s) {
  const int grey = s.Mat({142, 142, 152});
  const int dark = s.Mat({112, 112, 124});
  const int pink = s.Mat({206, 160, 166});
  const int tusk = s.Mat({242, 236, 216}, 0.03f);
  const int nail = s.Mat({204, 198, 186}, 0.04f);
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({-1, 19, 0}, {12, 9.5f, 9}, grey);
  Legs(s, 7, -9, 5, 14, 3.6f, 3.4f, grey);
  // These x values repeat the leg positions passed to Legs; move both together or the nails leave
  // the feet.
  for (float x : {7.0f, -9.0f}) s.EllipsoidPair({x + 3.0f, 1.2f, 5}, {0.8f, 1.0f, 2.0f}, nail);
  s.Ellipsoid({12.5f, 23, 0}, {5.5f, 6, 5.5f}, grey);
  s.EllipsoidPair({10, 23.5f, 6.5f}, {4.5f, 6.5f, 1.2f}, grey, {0, -15, 0});
  // The pink ellipsoid is one unit smaller in x and y and sits 0.3 further out, so it covers the
  // middle of the ear and leaves a grey rim. Drawn before the grey one it would be mostly hidden.
  s.EllipsoidPair({10.9f, 23.5f, 6.8f}, {3.5f, 5.5f, 0.8f}, pink, {0, -15, 0});
  // Five points make four capsules, with joint radii of 2.6, 2.25, 1.9, 1.55 and 1.2.
  s.Chain({{16.5f, 23, 0}, {18.5f, 19, 0}, {19.2f, 13, 0}, {19.5f, 8, 0}, {20.5f, 5.5f, 0}}, 2.6f, 1.2f, grey);
  s.CapsulePair({16, 19, 2.3f}, {18.8f, 16, 2.6f}, 0.9f, 0.7f, tusk);
  // Starts at the end point and radius of the stroke before, then turns upwards to bend the tusk.
  s.CapsulePair({18.8f, 16, 2.6f}, {19.8f, 17.2f, 2.7f}, 0.7f, 0.5f, tusk);
  s.EllipsoidPair({15.6f, 25.5f, 4.0f}, Vector3(0.8f), eyeB);
  s.Capsule({-12.6f, 22, 0}, {-13.4f, 14, 0}, 0.8f, 0.8f, grey);
  s.Ellipsoid({-13.5f, 13.3f, 0}, {0.9f, 1.4f, 0.9f}, dark);
  // Wrinkles round the legs and the trunk.
  s.Recolor([&](Vector3 p, int m) {
    if (m != grey) return m;
    const bool limb = p.y < 11.5f || p.x > 17.0f;
    // The sine depends on height alone, so the wrinkles are level rings, about 0.6 units tall and
    // 2.9 apart. The first covers y from 0.42 to 1.01, which at scale 1 is the row centred on 0.5.
    // A higher threshold makes thinner rings; a larger factor on p.y brings them closer together.
    return (limb && std::sin(p.y * 2.2f) > 0.8f) ? dark : m;
  });
}

void Giraffe(Sculptor& s) {
  const int yellow = s.Mat({230, 184, 96}, 0.05f);
  const int patch = s.Mat({152, 86, 40});
  const int dark = s.Mat({72, 50, 36});
  const int muzzle = s.Mat({238, 210, 156});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 19, 0}, {8, 5, 4.5f}, yellow, {0, 0, 8});
  Legs(s, 5.5f, -5.5f, 2.3f, 17, 1.5f, 1.1f, yellow);
  // Takes the same stance numbers as Legs above, so a change to one call belongs in the other too.
  Hooves(s, 5.5f, -5.5f, 2.3f, 1.2f, 1.4f, dark);
  s.Capsule({6, 21, 0}, {10.5f, 30.5f, 0}, 2.8f, 1.7f, yellow);
  s.Capsule({10.5f, 31.5f, 0}, {14.5f, 30.5f, 0}, 1.9f, 1.5f, yellow);
  s.Ellipsoid({14.6f, 30.4f, 0}, {1.3f, 1.4f, 1.6f}, muzzle);
  s.CapsulePair({10.2f, 33, 0.9f}, {10, 34.5f, 1.0f}, 0.5f, 0.5f, dark);
  s.EllipsoidPair({10.0f, 35, 1.0f}, Vector3(0.7f), dark);
  s.EllipsoidPair({9.6f, 32.5f, 2}, {0.6f, 0.5f, 1.3f}, yellow);
  // Runs behind the neck: at y = 28 the neck's centre line is near x = 9.3 and this one is at 6.6.
  s.Chain({{3.5f, 23.5f, 0}, {6.6f, 28, 0}, {8.7f, 32.5f, 0}}, 0.8f, 0.6f, dark);
  s.EllipsoidPair({12.1f, 32.2f, 1.7f}, Vector3(0.7f), eyeB);
  s.Capsule({-8, 20, 0}, {-9, 13, 0}, 0.8f, 0.8f, yellow);
  s.Ellipsoid({-9.1f, 12.4f, 0}, {0.8f, 1.3f, 0.8f}, dark);
  // Patches parted by pale lines, down to the knees.
  s.Recolor([&](Vector3 p, int m) {
    // Leaves the lower legs and the front of the head plain. Testing for yellow first keeps
    // hooves, mane, eyes and muzzle as drawn.
    if (m != yellow || p.y < 8.0f || p.x > 13.0f) return m;
    float d1, d2;
    s.Cells(p, 3.2f, d1, d2);
    // Near a border between patches d1 and d2 are almost equal. Distances 1.0 and 1.5 differ by
    // 0.5 and stay yellow, while 1.0 and 2.2 differ by 1.2 and become patch. Straight between two
    // lattice points the pale line is about 0.9 units wide.
    return (d2 - d1 > 0.9f) ? patch : m;
  });
}

void Penguin(Sculptor& s) {
  const int black = s.Mat({36, 40, 50});
  const int white = s.Mat({246, 246, 246}, 0.03f);
  const int orange = s.Mat({246, 150, 40});
  const int yellow = s.Mat({250, 210, 90});
  const int eyeW = s.Mat(kEyeWhite, 0.02f), eyeB = s.Mat(kEyeBlack, 0.02f);

  s.EllipsoidPair({3, 0.6f, 2.2f}, {3, 0.6f, 1.6f}, orange);
  s.Ellipsoid({0, 11.5f, 0}, {6, 11, 6}, black);
  // The white front is a repaint, not a stroke: an ellipsoid of this size would reach x = 7.6,
  // past the body's 6, and change the outline. The black wings and tail come afterwards, so this
  // pass cannot whiten them.
  s.Recolor([&](Vector3 p, int m) {
    return (m == black && InEllipsoid(p, {3, 9.8f, 0}, {4.6f, 9.3f, 5.2f})) ? white : m;
  });
  s.EllipsoidPair({-0.5f, 11.5f, 5.8f}, {2, 5.5f, 0.9f}, black, {10, 0, -15});
  s.EllipsoidPair({2, 17, 4.6f}, {1.5f, 1.2f, 0.9f}, yellow);
  Eyes(s, {3.6f, 18.6f, 3.5f}, 0.8f, eyeW, eyeB);
  // Tapers to 0.5, but at scale 1 the sculptor's minimum radius raises the tip to 0.85.
  s.Capsule({5.3f, 18, 0}, {8, 17.3f, 0}, 1.0f, 0.5f, orange);
  s.Ellipsoid({-5.5f, 2.5f, 0}, {1.5f, 1, 2}, black);
}

void Frog(Sculptor& s) {
  const int green = s.Mat({92, 172, 62});
  const int dark = s.Mat({54, 122, 42});
  const int belly = s.Mat({204, 218, 124});
  const int gold = s.Mat({232, 200, 60}, 0.03f);
  const int mouth = s.Mat({40, 82, 32});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({-1, 5.5f, 0}, {7, 4.5f, 6}, green, {0, 0, 15});
  s.Ellipsoid({5, 7, 0}, {4.5f, 3.5f, 5.5f}, green);
  s.EllipsoidPair({-5, 3, 5.5f}, {4, 2.5f, 2}, green, {0, 0, 20});
  s.EllipsoidPair({-3, 1.5f, 6.5f}, {3.5f, 1.3f, 1.3f}, green);
  s.EllipsoidPair({0.5f, 0.6f, 7.5f}, {2.5f, 0.6f, 1.8f}, green);
  s.CapsulePair({4, 4, 4}, {5, 0.8f, 4.8f}, 1.0f, 0.9f, green);
  s.EllipsoidPair({5.8f, 0.5f, 5}, {1.5f, 0.5f, 1.3f}, green);
  s.EllipsoidPair({5.5f, 10.2f, 3.2f}, Vector3(1.9f), gold);
  // The pupil is smaller than the gold ball and shifted forwards and outwards, so gold still shows
  // around it.
  s.EllipsoidPair({6.6f, 10.5f, 3.8f}, {0.9f, 1.0f, 1.0f}, eyeB);
  s.Recolor([&](Vector3 p, int m) {
    if (m != green) return m;
    // The first match wins, so the mouth cuts through before belly and spots are considered. At
    // scale 1 only the row centred on 6.5 is within 0.5 of 6.2, which makes the mouth one voxel
    // high.
    if (p.x > 5.5f && std::abs(p.y - 6.2f) < 0.5f) return mouth;
    // The limit on z keeps the pale colour under the body and off the limbs further out.
    if (p.y < 3.3f && std::abs(p.z) < 4.5f) return belly;
    return (p.y > 5.0f && s.Noise(p, 2.0f) > 0.7f) ? dark : m;
  });
}

void Bear(Sculptor& s) {
  const int brown = s.Mat({122, 82, 52});
  const int dark = s.Mat({82, 54, 36});
  const int muzzle = s.Mat({188, 148, 102});
  const int claw = s.Mat({226, 214, 190}, 0.03f);
  const int nose = s.Mat(kNoseBlack, 0.03f);
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 15, 0}, {11, 7.5f, 7.5f}, brown);
  s.Ellipsoid({5, 19.5f, 0}, {5, 4, 6}, brown);
  Legs(s, 7, -7.5f, 4.3f, 11, 3.0f, 2.8f, brown);
  // The same x positions as in the Legs call. The claws end at x + 4.2, level with the front of
  // the paw, and must follow it to show.
  for (float x : {7.0f, -7.5f}) {
    s.EllipsoidPair({x + 1, 1.5f, 4.3f}, {3.2f, 1.5f, 2.8f}, dark);
    s.EllipsoidPair({x + 3.4f, 0.8f, 4.3f}, {0.8f, 0.8f, 1.8f}, claw);
  }
  s.Ellipsoid({12.5f, 18, 0}, {4.5f, 4.3f, 4.5f}, brown);
  s.Ellipsoid({16, 16.5f, 0}, {2.5f, 2, 2.2f}, muzzle);
  s.Ellipsoid({18.3f, 17.3f, 0}, {0.9f, 0.8f, 1.1f}, nose);
  s.EllipsoidPair({11.5f, 22, 3}, {1.5f, 1.6f, 1.2f}, brown);
  s.EllipsoidPair({12.0f, 22, 3.3f}, {0.8f, 0.9f, 0.8f}, dark);
  s.EllipsoidPair({14.8f, 19.3f, 3.0f}, Vector3(0.8f), eyeB);
  s.Ellipsoid({-11, 17, 0}, Vector3(1.5f), brown);
  // Noise blends random values between 0 and 1, so it seldom gets as high as 0.72 and the dark
  // patches stay scattered. Lowering the threshold spreads them.
  s.Recolor([&](Vector3 p, int m) { return (m == brown && s.Noise(p, 3.0f) > 0.72f) ? dark : m; });
}

void Fox(Sculptor& s) {
  const int orange = s.Mat({226, 110, 40});
  const int white = s.Mat({246, 240, 232}, 0.04f);
  const int black = s.Mat({42, 36, 36});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 11, 0}, {8, 4, 4}, orange);
  Legs(s, 5, -5, 2.2f, 8, 1.3f, 1.1f, orange);
  s.Ellipsoid({9.5f, 14, 0}, {3.5f, 3.2f, 3.2f}, orange);
  s.Capsule({11.5f, 13, 0}, {14.5f, 12.5f, 0}, 1.8f, 0.9f, orange);
  s.Ellipsoid({15, 12.7f, 0}, Vector3(0.7f), black);
  s.Ellipsoid({7, 10, 0}, {2.5f, 3, 2.8f}, white);
  // The tip's 0.3 is below the minimum radius at scale 1 and comes out as 0.85.
  s.CapsulePair({8.8f, 16.5f, 1.9f}, {8.3f, 20.5f, 2.1f}, 1.6f, 0.3f, orange);
  s.EllipsoidPair({11.5f, 15.2f, 2.3f}, Vector3(0.7f), eyeB);
  s.Ellipsoid({-11, 10.5f, 0}, {6, 2.8f, 3}, orange, {0, 0, -20});
  s.Recolor([&](Vector3 p, int m) {
    // Only orange is repainted, so the white chest and the black nose drawn above are kept.
    if (m != orange) return m;
    // The inner absolute value lets one test serve front and back legs, which stand at x = 5 and
    // -5. At x = -6 it gives |6 - 5| = 1, under 2, so the cell turns black.
    if (p.y < 4.5f && std::abs(std::abs(p.x) - 5.0f) < 2.0f) return black;  // socks
    if (p.y > 19.3f && p.x > 7.0f) return black;                            // ear tips
    if (p.x > 9.5f && p.y < 13.3f && p.y > 10.5f) return white;             // cheeks
    if (p.x < -15.5f) return white;                                         // tail tip
    return m;
  });
}

namespace {

// Both callers fill this by position, so the order of the fields matters: swapping two would swap
// colours without a compile error.
struct BigCatLook {
  Rgb coat, belly, muzzle, nose, tuft;
};

// Lions and tigers: a long, low body on strong legs, a round head and a
// long tail. Returns the coat material.
int BigCat(Sculptor& s, const BigCatLook& k, int& bellyMat, int& tuftMat) {
  // Callers repaint by material number, so the coat, belly and tuft numbers are handed back. The
  // belly colour is not used in any stroke here; it is registered for the caller's Recolor.
  const int coat = s.Mat(k.coat);
  bellyMat = s.Mat(k.belly, 0.04f);
  const int muzzle = s.Mat(k.muzzle, 0.04f);
  const int nose = s.Mat(k.nose, 0.03f);
  tuftMat = s.Mat(k.tuft);
  const int eyeW = s.Mat({240, 210, 80}, 0.02f), eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({-1, 14.5f, 0}, {11, 5.8f, 5.8f}, coat);
  Legs(s, 7, -8, 3.5f, 11, 2.4f, 2.1f, coat);
  // Repeats the x positions given to Legs.
  for (float x : {7.0f, -8.0f}) s.EllipsoidPair({x + 0.8f, 1.1f, 3.5f}, {2.6f, 1.1f, 2.2f}, coat);
  s.Ellipsoid({11.5f, 18, 0}, {4.5f, 4.2f, 4.2f}, coat);
  s.Ellipsoid({15, 16.5f, 0}, {2, 1.9f, 2.5f}, muzzle);
  s.Ellipsoid({16.8f, 17.5f, 0}, Vector3(0.8f), nose);
  s.EllipsoidPair({10.5f, 22, 2.8f}, {1.2f, 1.3f, 0.9f}, coat);
  Eyes(s, {14.0f, 19.2f, 2.9f}, 0.8f, eyeW, eyeB);
  // The tail ends at y = 6, inside the tuft drawn next, so the two stay joined.
  s.Chain({{-11.5f, 16, 0}, {-14, 13, 0}, {-15.2f, 9, 0}, {-15.6f, 6, 0}}, 0.9f, 0.8f, coat);
  s.Ellipsoid({-15.7f, 5.2f, 0}, {1.1f, 1.5f, 1.1f}, tuftMat);
  return coat;
}

}  // namespace

void Lion(Sculptor& s) {
  int belly, tuft;
  const int coat =
      BigCat(s, {{212, 166, 96}, {236, 214, 170}, {238, 214, 164}, {96, 52, 46}, {132, 70, 28}}, belly, tuft);
  const int mane = s.Mat({160, 88, 34});
  // The mane goes on around the head, then the face is put back in front.
  s.Ellipsoid({9.6f, 18.5f, 0}, {4.2f, 7, 7}, mane);
  s.Ellipsoid({12.3f, 18, 0}, {3.8f, 3.8f, 3.9f}, coat);
  s.Ellipsoid({15, 16.5f, 0}, {2, 1.9f, 2.5f}, belly);
  // BigCat does not hand back its nose number, so the same colour is registered again as a
  // separate material.
  s.Ellipsoid({16.8f, 17.5f, 0}, Vector3(0.8f), s.Mat({96, 52, 46}, 0.03f));
  const int eyeB = s.Mat(kEyeBlack, 0.02f);
  s.EllipsoidPair({14.2f, 19.2f, 3.0f}, Vector3(0.7f), eyeB);
  s.EllipsoidPair({11.5f, 22.8f, 2.8f}, {1.1f, 1.2f, 0.9f}, coat);
  s.Recolor([&](Vector3 p, int m) {
    if (m == mane && s.Noise(p, 2.0f) > 0.62f) return tuft;
    // A band from y = 8 to 11: the lower limit keeps the lower legs in the coat colour, and the
    // limit on x keeps the band off the head and tail.
    if (m == coat && p.y < 11.0f && std::abs(p.x) < 10.0f && p.y > 8.0f) return belly;
    return m;
  });
}

void Tiger(Sculptor& s) {
  int belly, tuft;
  const int coat =
      BigCat(s, {{232, 132, 40}, {246, 240, 228}, {246, 240, 228}, {220, 140, 140}, {30, 26, 26}}, belly, tuft);
  s.EllipsoidPair({13, 16.3f, 3}, {2, 1.5f, 1.3f}, belly);
  s.Recolor([&](Vector3 p, int m) {
    if (m != coat) return m;
    // Comes before the stripes, so the pale belly stays unstriped.
    if (p.y < 11.0f && p.y > 8.0f && std::abs(p.x) < 10.0f) return belly;
    if (p.x < -11.0f) return std::sin(p.y * 1.9f) > 0.4f ? tuft : m;  // rings on the tail
    // Without noise these would be straight bands about 1.4 units wide every 4.8 units along x.
    // The noise shifts the phase by up to 2.2, which moves a stripe by up to 1.7 units and makes
    // it waver.
    const float band = std::sin(p.x * 1.3f + 2.2f * s.Noise(p, 3.0f));
    return band > 0.62f ? tuft : m;
  });
}

void Panda(Sculptor& s) {
  const int white = s.Mat({246, 246, 240}, 0.05f);
  const int black = s.Mat({34, 34, 38});
  const int eyeW = s.Mat(kEyeWhite, 0.02f), eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({-1, 13.5f, 0}, {10, 7.5f, 7.5f}, white);
  Legs(s, 6, -7.5f, 4, 9, 3.0f, 2.8f, black);
  for (float x : {6.0f, -7.5f}) s.EllipsoidPair({x + 0.8f, 1.4f, 4}, {3, 1.4f, 2.8f}, black);
  // Blackens the body from x = 2.5 to 7.5 as a shoulder band. It has to run before the head is
  // drawn, because the head begins at x = 6.2 and is white too, so its back would turn black.
  s.Recolor([&](Vector3 p, int m) { return (m == white && std::abs(p.x - 5.0f) < 2.5f) ? black : m; });
  s.Ellipsoid({11, 16.5f, 0}, {4.8f, 4.6f, 4.8f}, white);
  s.Ellipsoid({14.8f, 15.3f, 0}, {1.8f, 1.6f, 2.3f}, white);
  s.Ellipsoid({16.4f, 15.9f, 0}, Vector3(0.8f), black);
  s.EllipsoidPair({10, 21, 3.3f}, {1.6f, 1.6f, 1.2f}, black);
  s.EllipsoidPair({13.5f, 17.3f, 2.9f}, {1.4f, 1.9f, 1.3f}, black, {0, 0, -30});
  s.EllipsoidPair({14.0f, 17.6f, 3.8f}, Vector3(0.55f), eyeW);
  // At scale 1 both radii are raised to 0.85, so the two balls are equally large, and only the
  // shift of 0.3 in x and z leaves some white uncovered.
  s.EllipsoidPair({14.3f, 17.6f, 4.1f}, Vector3(0.35f), eyeB);
  s.Ellipsoid({-11, 15.5f, 0}, Vector3(1.6f), white);
}

void Koala(Sculptor& s) {
  // Sitting up and looking at the viewer (its face is on the -z side),
  // holding a eucalyptus twig.
  const int grey = s.Mat({150, 150, 156});
  const int light = s.Mat({222, 222, 222}, 0.04f);
  const int nose = s.Mat({36, 36, 40}, 0.03f);
  const int bark = s.Mat({118, 82, 50});
  const int leaf = s.Mat({76, 154, 64});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 8.5f, 0}, {6.5f, 8.5f, 6}, grey);
  // Runs before the limbs are drawn. They are the same grey and reach into this region, so a later
  // pass would turn parts of them light.
  s.Recolor([&](Vector3 p, int m) { return (m == grey && p.z < -3.0f && p.y < 13.0f) ? light : m; });
  // Left and right lie along x here because the face is on -z. The Pair methods mirror in z, so
  // loops over signed x values take their place, here and in the owl.
  for (float x : {-3.5f, 3.5f}) {
    s.Ellipsoid({x, 3, -3}, {2.5f, 3, 4}, grey);
    s.Ellipsoid({x, 1, -6.2f}, {1.8f, 1, 1.6f}, grey);
    // The arm goes from x = 4.55 at the shoulder in to 1.58 at the paw, so both paws close in on
    // the twig.
    s.Capsule({x * 1.3f, 13, -2}, {x * 0.45f, 10, -6.3f}, 1.8f, 1.5f, grey);
  }
  s.Capsule({-0.5f, 3, -7}, {0.5f, 17, -7.2f}, 0.6f, 0.5f, bark);
  // Three heights and two sides give six leaves, tilted in opposite directions on the two sides.
  for (float y : {10.0f, 13.0f, 16.0f})
    for (float x : {-1.4f, 1.4f}) s.Ellipsoid({x, y, -7.6f}, {1.6f, 0.6f, 1.2f}, leaf, {0, 0, x < 0 ? 25.0f : -25.0f});
  s.Ellipsoid({0, 19.5f, -0.5f}, {5, 4.5f, 4.5f}, grey);
  for (float x : {-5.0f, 5.0f}) {
    s.Ellipsoid({x, 23, 0}, {2, 2.8f, 2.2f}, grey);
    s.Ellipsoid({x * 1.05f, 23, -1.2f}, {1.3f, 1.8f, 1.2f}, light);
    s.Ellipsoid({x * 0.48f, 20.6f, -4.0f}, Vector3(0.7f), eyeB);
  }
  s.Ellipsoid({0, 18.5f, -4.8f}, {1.3f, 2, 1.4f}, nose);
}

void Owl(Sculptor& s) {
  // The owl looks at the viewer: its face is on the -z side.
  const int brown = s.Mat({142, 100, 66});
  const int light = s.Mat({214, 188, 152});
  const int dark = s.Mat({86, 60, 40});
  const int face = s.Mat({228, 208, 172}, 0.04f);
  const int yellow = s.Mat({246, 200, 40}, 0.03f);
  const int beak = s.Mat({92, 82, 72});
  const int foot = s.Mat({232, 170, 60});
  const int bark = s.Mat({112, 78, 48});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Capsule({-9, 1.3f, -2.5f}, {9, 1.3f, -2.5f}, 1.3f, 1.3f, bark);
  s.Ellipsoid({0, 12, 0}, {5.5f, 9, 5.5f}, brown);
  s.Recolor([&](Vector3 p, int m) {
    // Keeps the bars to the front of the body below the head. The head and wings are drawn later
    // and so stay plain.
    if (m != brown || p.z > -2.5f || p.y > 16.0f) return m;
    // The absolute value makes the bars symmetrical about x = 0. They repeat every 3.5 units of
    // height and drop half a unit for each unit away from the middle, forming shallow chevrons.
    return std::sin(p.y * 1.8f + std::abs(p.x) * 0.9f) > 0.6f ? dark : light;  // barred breast
  });
  s.Ellipsoid({0, 22, 0}, {5, 4.5f, 5}, brown);
  s.Ellipsoid({0, 22, -3.2f}, {4.2f, 3.8f, 2}, face);
  // Eyes, ear tufts, wings and feet are all placed as multiples of this x: the wings, for
  // instance, at 1.9 * 2.8 = 5.32. Changing the eye spacing moves the rest as well.
  for (float x : {-1.9f, 1.9f}) {
    s.Ellipsoid({x, 22.5f, -4.6f}, {1.3f, 1.3f, 0.8f}, yellow);
    s.Ellipsoid({x, 22.5f, -5.2f}, {0.7f, 0.7f, 0.5f}, eyeB);
    s.Capsule({x * 1.6f, 25.5f, -0.5f}, {x * 2.1f, 28.5f, 0}, 1.0f, 0.4f, dark);
    s.Ellipsoid({x * 2.8f, 13, 0.5f}, {1.3f, 6.5f, 4}, dark);
    s.Ellipsoid({x * 1.1f, 3, -3}, {1.3f, 1.2f, 1.5f}, foot);
  }
  s.Capsule({0, 21.3f, -4.8f}, {0, 20, -5.6f}, 0.7f, 0.3f, beak);
}

void Turtle(Sculptor& s) {
  const int shell = s.Mat({84, 134, 62});
  const int line = s.Mat({52, 92, 40});
  const int rim = s.Mat({192, 172, 92});
  const int skin = s.Mat({134, 172, 92});
  const int under = s.Mat({204, 192, 122});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.EllipsoidPair({6, 1.6f, 6}, {2.2f, 1.6f, 1.8f}, skin);
  s.EllipsoidPair({-6, 1.6f, 6}, {2.2f, 1.6f, 1.8f}, skin);
  s.Ellipsoid({0, 4, 0}, {9, 6.5f, 8}, shell);
  s.Box({-20, -5, -20}, {20, 3, 20}, 0);
  s.Ellipsoid({0, 3, 0}, {8.5f, 1.5f, 7.5f}, under);
  s.Recolor([&](Vector3 p, int m) {
    if (m != shell) return m;
    // Tested first so that the shell's lowest rows form an unbroken rim without pattern lines.
    if (p.y < 4.6f) return rim;
    float d1, d2;
    s.Cells(p, 3.5f, d1, d2);
    // The reverse of the giraffe's test: here cells near a border are repainted, giving dark lines
    // between plates in the shell colour.
    return (d2 - d1 < 0.8f) ? line : m;
  });
  s.Capsule({7, 4, 0}, {10, 5, 0}, 1.6f, 1.6f, skin);
  s.Ellipsoid({11, 5, 0}, {2.8f, 2.3f, 2.3f}, skin);
  s.EllipsoidPair({12.4f, 6, 1.7f}, Vector3(0.6f), eyeB);
  s.Capsule({-9, 3, 0}, {-11, 2, 0}, 0.9f, 0.7f, skin);
}

void Ostrich(Sculptor& s) {
  const int black = s.Mat({38, 36, 38});
  const int white = s.Mat({242, 240, 232}, 0.04f);
  const int skin = s.Mat({226, 166, 150});
  const int beak = s.Mat({216, 170, 120});
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({0, 19, 0}, {7.5f, 5.5f, 5.5f}, black);
  s.Ellipsoid({-7.5f, 20.5f, 0}, {2.8f, 2.8f, 3.8f}, white, {0, 0, 20});
  s.EllipsoidPair({-3, 18.5f, 5.2f}, {3.2f, 2.2f, 1.0f}, white);
  s.CapsulePair({1, 15, 2.2f}, {2, 7, 2.2f}, 1.7f, 1.2f, skin);
  // Shares the point and the radius of 1.2 with the stroke above, so the leg bends at y = 7
  // without a step.
  s.CapsulePair({2, 7, 2.2f}, {1, 1, 2.2f}, 1.2f, 1.0f, skin);
  s.EllipsoidPair({2.5f, 0.6f, 2.2f}, {2.2f, 0.6f, 1.1f}, skin);
  // The neck starts inside the body and narrows through 1.7, 1.4 and 1.1; the head then covers its
  // upper end.
  s.Chain({{5, 22, 0}, {7, 27, 0}, {7.5f, 32, 0}}, 1.7f, 1.1f, skin);
  s.Ellipsoid({8.3f, 33, 0}, {1.8f, 1.5f, 1.5f}, skin);
  s.Capsule({9.5f, 32.7f, 0}, {11, 32.5f, 0}, 0.6f, 0.4f, beak);
  s.EllipsoidPair({9, 33.4f, 1.2f}, Vector3(0.6f), eyeB);
}

void Seal(Sculptor& s) {
  const int grey = s.Mat({122, 128, 138});
  const int light = s.Mat({188, 192, 198});
  const int dark = s.Mat({72, 76, 86});
  const int nose = s.Mat(kNoseBlack, 0.03f);
  const int red = s.Mat({222, 50, 48}, 0.03f);
  const int yellow = s.Mat({250, 210, 60}, 0.03f);
  const int blue = s.Mat({50, 100, 210}, 0.03f);
  const int eyeB = s.Mat(kEyeBlack, 0.02f);

  s.Ellipsoid({-2, 5, 0}, {10, 4.8f, 5.5f}, grey, {0, 0, 10});
  s.Ellipsoid({5, 7, 0}, {4.5f, 5, 5}, grey);
  s.Ellipsoid({8.5f, 12.5f, 0}, {3.5f, 3.2f, 3.2f}, grey);
  s.Ellipsoid({11.5f, 12, 0}, {1.5f, 1.4f, 1.8f}, light);
  s.Ellipsoid({12.8f, 12.6f, 0}, Vector3(0.7f), nose);
  s.EllipsoidPair({10.3f, 13.6f, 2.2f}, Vector3(1.0f), eyeB);
  s.EllipsoidPair({5, 2.5f, 4}, {2.5f, 1, 2.2f}, dark, {0, 20, 0});
  s.EllipsoidPair({-12.5f, 2, 2}, {2.5f, 0.8f, 1.8f}, dark, {0, -30, 0});
  s.Recolor([&](Vector3 p, int m) {
    if (m != grey) return m;
    // Paints the underside light before the noise is tested, so dark spots appear only above y =
    // 3.5.
    if (p.y < 3.5f) return light;
    return s.Noise(p, 2.0f) > 0.72f ? dark : m;
  });
  // A striped ball balanced on the nose, touching it so it stays part of the model.
  const Vector3 ball(12.6f, 15.3f, 0);
  s.Ellipsoid(ball, Vector3(2.3f), red);
  s.Recolor([&](Vector3 p, int m) {
    // Nothing but the ball uses red, so this test is enough to leave the seal alone.
    if (m != red) return m;
    const float a = std::atan2(p.z - ball.z, p.x - ball.x);
    // Splits the full turn into three sectors of 120 degrees. An angle of exactly pi gives 3, and
    // the remainder brings it back to sector 0; an angle of 0 gives 1.5, so sector 1, yellow.
    const int band = int(std::floor((a + 3.1415927f) / 2.0943951f)) % 3;
    return band == 0 ? red : band == 1 ? yellow : blue;
  });
}

}  // namespace kestrabo::modelgen
