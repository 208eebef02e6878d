/*
 * Checks the engine's math and the values built on it: transform hierarchies, Euler angles, random
 * numbers, scalar helpers, animation curves and the settable clock. Most tests compare against
 * results worked out by hand, with a tolerance where rotations round. The random tests instead
 * check bounds and that equal seeds give equal sequences.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Runtime.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, WorldValuesFollowTheParentChain) {
  Runtime rt;
  auto& a = rt.scene().CreateObject("a");
  auto& b = rt.scene().CreateObject("b", &a.transform());
  a.transform().SetLocalPosition({1, 0, 0});
  a.transform().SetLocalEulerAngles({0, 90, 0});
  a.transform().SetLocalScale({2, 2, 2});
  b.transform().SetLocalPosition({0, 0, 1});
  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0) and
  // moved by the parent's (1, 0, 0), giving (3, 0, 0).
  ExpectNear(b.transform().position(), {3, 0, 0});
  ExpectNear(b.transform().InverseTransformPoint({3, 0, 0}), {0, 0, 0});
  ExpectNear(b.transform().Forward(), {1, 0, 0});
  a.transform().SetLocalPosition({0, 5, 0});
  // Moving only the parent must refresh the child's world position: (2, 0, 0) plus (0, 5, 0).
  ExpectNear(b.transform().position(), {2, 5, 0});
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
  Runtime rt;
  auto& p = rt.scene().CreateObject("p");
  auto& c = rt.scene().CreateObject("c");
  p.transform().SetPosition({5, 0, 0});
  p.transform().SetEulerAngles({0, 45, 0});
  c.transform().SetPosition({1, 2, 3});
  c.transform().SetParent(&p.transform(), true);
  ExpectNear(c.transform().position(), {1, 2, 3});
  c.transform().SetParent(nullptr, false);
  EXPECT_EQ(p.transform().childCount(), 0);
}

TEST(TransformTest, EulerAnglesRoundTripInZeroTo360) {
  for (Vector3 e : {Vector3(10, 20, 30), Vector3(350, 10, 0), Vector3(0, 270, 5), Vector3(80, 190, 300)}) {
    Vector3 back = EulerFromQuaternion(QuaternionFromEuler(e));
    Quaternion q1 = QuaternionFromEuler(e), q2 = QuaternionFromEuler(back);
    // Different angle triples can describe one rotation, so the rotations are compared, not the
    // angles. A quaternion and its negative are also the same rotation, hence the absolute value
    // of the dot product.
    EXPECT_NEAR(std::fabs(glm::dot(q1, q2)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
}

TEST(TransformTest, LookAtPointsForwardAtTheTarget) {
  Runtime rt;
  auto& o = rt.scene().CreateObject("o");
  o.transform().SetPosition({0, 0, 0});
  o.transform().LookAt({0, 0, -10});
  ExpectNear(o.transform().Forward(), {0, 0, -1});
  o.transform().LookAt({10, 0, 0});
  ExpectNear(o.transform().Forward(), {1, 0, 0});
}

TEST(TransformTest, ChangesBumpTheVersionOfDescendants) {
  Runtime rt;
  auto& p = rt.scene().CreateObject("p");
  auto& c = rt.scene().CreateObject("c", &p.transform());
  uint32_t before = c.transform().version();
  p.transform().SetLocalPosition({1, 1, 1});
  // Only the parent was moved, so the change has to be passed down. The test asks for a different
  // number, not for a certain step.
  EXPECT_NE(c.transform().version(), before);
}

TEST(RandomTest, SameSeedSameSequence) {
  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int va = a.Range(0, 1000);
    EXPECT_EQ(va, b.Range(0, 1000));
    differs |= va != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(RandomTest, RangesStayInBounds) {
  Random r(1);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    int v = r.Range(-3, 4);
    ASSERT_GE(v, -3);
    // Integer ranges leave out the upper end, while the float range below may return it.
    ASSERT_LT(v, 4);
    seen.insert(v);
    float f = r.Range(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
    Vector3 in = r.insideUnitSphere();
    ASSERT_LE(glm::length(in), 1.0f + 1e-6f);
    ASSERT_NEAR(glm::length(r.onUnitSphere()), 1.0f, 1e-5f);
  }
  // The values -3 to 3 are seven, and over 10000 draws each must turn up.
  EXPECT_EQ(seen.size(), 7u);
  // An empty range returns its lower end.
  EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(RandomTest, RuntimeSeedDrivesTheSharedGenerator) {
  Runtime a(Runtime::Options{.seed = 42}), b(Runtime::Options{.seed = 42});
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.random().NextUInt(), b.random().NextUInt());
}

struct MathfCase {
  float value;
  int rounded;
};

TEST(MathfTest, RoundsHalfToEven) {
  // Ties go to the even neighbour: 1.5 and 2.5 both give 2, where std::round would give 2 and 3.
  for (auto c : {MathfCase{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}})
    EXPECT_EQ(Mathf::RoundToInt(c.value), c.rounded) << c.value;
}

TEST(MathfTest, Helpers) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  // With equal ends there is no span to divide by, and the result is 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(2.5f, 1.0f), 0.5f);
  // Negative input wraps upward into the range, where std::fmod would give -0.25.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-0.25f, 1.0f), 0.75f);
  // The value climbs to 1 and comes back down, so 1.5 gives 0.5. A full trip is 2 long, so 2.25
  // gives 0.25.
  EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 1.0f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(2.25f, 1.0f), 0.25f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 1, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
}

TEST(AnimationCurveTest, HermiteThroughKeysAndHeldOutside) {
  AnimationCurve lin = AnimationCurve::Linear(0, 0, 1, 2);
  EXPECT_FLOAT_EQ(lin.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(lin.Evaluate(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(lin.Evaluate(3.0f), 2.0f);
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  // Flat slopes at both keys make a slow start: at 0.1 the curve is 3 * 0.01 - 2 * 0.001 = 0.028.
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);
  // Each key holds time, value and two slopes, here all flat. Time 0.25 is halfway to the middle
  // key, so the curve gives 0.5 there.
  AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
  EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.0f);
  EXPECT_NEAR(bump.Evaluate(0.25f), 0.5f, 1e-6f);
}

TEST(ClockTest, SettableUtcNow) {
  Clock c;
  auto t = Clock::TimePoint(std::chrono::seconds(1'700'000'000));
  c.SetUtcNow(t);
  EXPECT_EQ(c.UtcNow(), t);
  c.Advance(std::chrono::seconds(60));
  // Exact equality works because a clock that has been set stands still until Advance moves it.
  EXPECT_EQ(c.UtcNow(), t + std::chrono::seconds(60));
}

}  // namespace
}  // namespace engine
