/*
 * Checks the easing curves as plain functions: their ends, reference values, overshoot, joins and
 * behaviour outside 0 to 1. It then checks that the selector returns the matching curve for a pair
 * of Ease and With, and a linear one for values outside the enums. One table of curves serves the
 * tests that go through all twelve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/tween/Easing.h"
#include "game/tween/EasingIn.h"
#include "game/tween/EasingInOut.h"
#include "game/tween/EasingOut.h"

namespace kestrabo {
namespace {

using Curve = float (*)(float);

struct Named {
  const char* name;
  Curve curve;
  Ease ease;
  With with;
};

// The order matters: the reference values further down are matched to these entries by index, so a
// new or moved curve needs its row there as well.
const Named kCurves[] = {
    {"InSine", &EasingIn::InSine, Ease::In, With::Sine},
    {"InBack", &EasingIn::InBack, Ease::In, With::Back},
    {"InElastic", &EasingIn::InElastic, Ease::In, With::Elastic},
    {"InBounce", &EasingIn::InBounce, Ease::In, With::Bounce},
    {"OutSine", &EasingOut::OutSine, Ease::Out, With::Sine},
    {"OutBack", &EasingOut::OutBack, Ease::Out, With::Back},
    {"OutElastic", &EasingOut::OutElastic, Ease::Out, With::Elastic},
    {"OutBounce", &EasingOut::OutBounce, Ease::Out, With::Bounce},
    {"InOutSine", &EasingInOut::InOutSine, Ease::InOut, With::Sine},
    {"InOutBack", &EasingInOut::InOutBack, Ease::InOut, With::Back},
    {"InOutElastic", &EasingInOut::InOutElastic, Ease::InOut, With::Elastic},
    {"InOutBounce", &EasingInOut::InOutBounce, Ease::InOut, With::Bounce},
};

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  EXPECT_EQ(Easing::Default(0.0f), 0.0f);
  EXPECT_EQ(Easing::Default(1.0f), 1.0f);
  for (const Named& c : kCurves) {
    // A tolerance is needed because sines and sums of float constants may miss 0 or 1 by a
    // rounding error.
    EXPECT_NEAR(c.curve(0.0f), 0.0f, 1e-6f) << c.name;
    EXPECT_NEAR(c.curve(1.0f), 1.0f, 1e-6f) << c.name;
  }
  // The elastic curves special-case both ends, so they land exactly.
  for (Curve exact : {&EasingIn::InElastic, &EasingOut::OutElastic, &EasingInOut::InOutElastic}) {
    EXPECT_EQ(exact(0.0f), 0.0f);
    EXPECT_EQ(exact(1.0f), 1.0f);
  }
}

// Values from the textbook formulas in double precision; a wrong constant
// or a swapped segment shows up here.
TEST(Easing, CurvesMatchReferenceValues) {
  // Columns are the inputs 0.2, 0.5 and 0.8. The In and Out rows mirror each other, which helps
  // when checking a number: InBounce at 0.2 is 1 - OutBounce at 0.8, or 1 - 0.94 = 0.06.
  const float expected[12][3] = {
      {0.0489435f, 0.2928932f, 0.6909830f},     // InSine
      {-0.0464506f, -0.0876975f, 0.2941978f},   // InBack
      {-0.0019531f, -0.0156250f, -0.1250000f},  // InElastic
      {0.0600000f, 0.2343750f, 0.6975000f},     // InBounce
      {0.3090170f, 0.7071068f, 0.9510565f},     // OutSine
      {0.7058022f, 1.0876975f, 1.0464506f},     // OutBack
      {1.1250000f, 1.0156250f, 1.0019531f},     // OutElastic
      {0.3025000f, 0.7656250f, 0.9400000f},     // OutBounce
      {0.0954915f, 0.5000000f, 0.9045085f},     // InOutSine
      {-0.0925557f, 0.5000000f, 1.0925557f},    // InOutBack
      {-0.0039062f, 0.5000000f, 1.0039062f},    // InOutElastic
      {0.1137500f, 0.5000000f, 0.8862500f},     // InOutBounce
  };
  const float xs[3] = {0.2f, 0.5f, 0.8f};
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(kCurves[i].curve(xs[j]), expected[i][j], 2e-6f) << kCurves[i].name << " at " << xs[j];
}

TEST(Easing, BackAndElasticLeaveTheUnitBand) {
  EXPECT_LT(EasingIn::InBack(0.3f), 0.0f);
  EXPECT_LT(EasingIn::InBack(0.6f), 0.0f);
  // InBack is 2.70158 x^3 - 1.70158 x^2, which is zero at 1.70158 / 2.70158, about 0.63. OutBack
  // mirrors it, hence 1 - 0.63 = 0.37 below.
  EXPECT_GT(EasingIn::InBack(0.65f), 0.0f);  // crosses zero near 0.63
  EXPECT_GT(EasingOut::OutBack(0.4f), 1.0f);
  EXPECT_LT(EasingOut::OutBack(0.35f), 1.0f);  // crosses one near 0.37
  EXPECT_LT(EasingInOut::InOutBack(0.1f), 0.0f);
  EXPECT_GT(EasingInOut::InOutBack(0.9f), 1.0f);
  EXPECT_GT(EasingOut::OutElastic(0.1f), 1.0f);
  EXPECT_LT(EasingIn::InElastic(0.9f), 0.0f);
}

// The bounce segments must meet: a bound or an offset typed wrong makes the
// ball jump.
TEST(Easing, BounceSegmentsJoin) {
  for (float bound : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f}) {
    // Takes the nearest floats on either side of the bound, so the two calls fall into different
    // segments. In the textbook curve both segments reach 1 there, for instance 7.5625 * (1 /
    // 2.75)^2 = 1, and the tiny step between the inputs stays far below the tolerance.
    const float before = EasingOut::OutBounce(std::nextafter(bound, 0.0f));
    const float after = EasingOut::OutBounce(std::nextafter(bound, 1.0f));
    EXPECT_NEAR(before, after, 1e-5f) << "at " << bound;
  }
}

TEST(Easing, InputsOutsideTheUnitRangeAreNotClamped) {
  EXPECT_FLOAT_EQ(Easing::Default(1.5f), 1.5f);
  EXPECT_NEAR(EasingOut::OutSine(2.0f), 0.0f, 1e-6f);
  // The cubic simply continues, to about 14.8; a clamped input would give 1.
  EXPECT_NEAR(EasingIn::InBack(2.0f), 2.70158f * 8.0f - 1.70158f * 4.0f, 1e-4f);
  // Only exactly 0 and 1 are special for the elastic curves.
  EXPECT_NE(EasingOut::OutElastic(-0.1f), 0.0f);
}

TEST(Easing, SelectorReturnsTheCurveOfEachPair) {
  for (const Named& c : kCurves) {
    EasingFunction f = Easing::GetEasingMethod(c.ease, c.with);
    ASSERT_TRUE(f) << c.name;
    // Exact equality is fair here, since both sides should run the same function; the inner inputs
    // tell the curves apart where the ends cannot.
    for (float x : {0.0f, 0.13f, 0.5f, 0.77f, 1.0f}) EXPECT_EQ(f(x), c.curve(x)) << c.name << " at " << x;
  }
}

TEST(Easing, SelectorFallsBackToLinearOutsideTheEnums) {
  // Each pair has one value out of range, just past the last enumerator, further off or negative,
  // so a valid partner must not be enough to select a curve.
  const std::pair<int, int> outside[] = {{3, 0}, {7, 2}, {0, 4}, {2, 9}, {-1, 1}, {1, -1}};
  for (auto [e, w] : outside) {
    EasingFunction f = Easing::GetEasingMethod(static_cast<Ease>(e), static_cast<With>(w));
    ASSERT_TRUE(f);
    // The input 2.5 shows that the fallback does not clamp either.
    for (float x : {0.0f, 0.3f, 1.0f, 2.5f}) EXPECT_EQ(f(x), x) << e << "," << w;
  }
}

}  // namespace
}  // namespace kestrabo
