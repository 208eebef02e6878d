// Body motion against the integrator's formulas: semi-implicit Euler,
// drag v' = v / (1 + drag * dt), force modes, spin and its limit. Each case
// runs both for a body in the collision pipeline and for a fake-motion body
// (all colliders off), which must move identically.
#include <cmath>

#include "engine/math/Euler.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

enum class Kind { Simulated, Fake };

class MotionTest : public PhysicsFixture, public ::testing::WithParamInterface<Kind> {
 protected:
  // Far from everything, so nothing but the integrator acts on it.
  Rigidbody& Body(const Vector3& position = Vector3(0.0f, 100.0f, 0.0f)) {
    // The box is switched off before the Rigidbody is added, so a fake-motion body never starts
    // out in the collision pipeline.
    SceneObject& o = Object("body", position);
    BoxCollider& box = AddBox(o);
    if (GetParam() == Kind::Fake) box.SetEnabled(false);
    return o.AddComponent<Rigidbody>();
  }
  void ExpectRepresentation() {
    // Confirms that the parameter really chose the intended path. It expects exactly one body in
    // the world.
    PhysicsStats s = world.Stats();
    EXPECT_EQ(s.simulatedBodies, GetParam() == Kind::Simulated ? 1 : 0);
    EXPECT_EQ(s.fakeMotionBodies, GetParam() == Kind::Fake ? 1 : 0);
  }
};

TEST_P(MotionTest, FallMatchesSemiImplicitEuler) {
  Rigidbody& rb = Body();
  ExpectRepresentation();
  const int n = 50;
  Steps(n);
  const float g = 9.81f;
  float expectedV = -g * kStep * n;
  // Velocity is updated before position, so step k moves the body by g * dt * dt * k, and the sum
  // over n steps holds n * (n + 1) / 2. For n = 50 the fall is 0.003924 * 1275, about 5.003;
  // updating position first would give n * (n - 1) / 2 and about 4.807, well outside the
  // tolerance.
  float expectedY = 100.0f - g * kStep * kStep * n * (n + 1) / 2.0f;
  EXPECT_NEAR(rb.velocity().y, expectedV, 1e-4f);
  EXPECT_NEAR(rb.transform().position().y, expectedY, 1e-3f);
  EXPECT_NEAR(rb.position().y, expectedY, 1e-3f);
  EXPECT_FLOAT_EQ(rb.transform().position().x, 0.0f);
}

TEST_P(MotionTest, DragFollowsFormula) {
  struct Case {
    float drag, angularDrag;
  };
  // Linear and angular drag differ in two of the cases, so mixing them up would show. Zero drag
  // must leave the speed at exactly 3.
  for (Case c : {Case{0.2f, 0.2f}, Case{2.0f, 0.05f}, Case{0.0f, 5.0f}}) {
    Rigidbody& rb = Body();
    rb.SetUseGravity(false);
    rb.SetDrag(c.drag);
    rb.SetAngularDrag(c.angularDrag);
    rb.SetVelocity(Vector3(3.0f, 0.0f, 0.0f));
    rb.SetAngularVelocity(Vector3(0.0f, 2.0f, 0.0f));
    const int n = 25;
    Steps(n);
    // One division per step, hence the power: drag 2 gives 3 / 1.04^25, about 1.125.
    float v = 3.0f / std::pow(1.0f + c.drag * kStep, static_cast<float>(n));
    float w = 2.0f / std::pow(1.0f + c.angularDrag * kStep, static_cast<float>(n));
    EXPECT_NEAR(rb.velocity().x, v, 1e-4f) << "drag " << c.drag;
    EXPECT_NEAR(rb.angularVelocity().y, w, 1e-4f) << "angular drag " << c.angularDrag;
    // Removed at once, since the next case puts its body at the same place and two overlapping
    // boxes would push each other apart.
    scene.DestroyImmediate(rb.gameObject());
  }
}

TEST_P(MotionTest, AngularVelocityIsClampedToItsLimit) {
  Rigidbody& rb = Body();
  // Without this, drag would pull the speed below the limit and the length would not match it.
  rb.SetAngularDrag(0.0f);
  rb.SetAngularVelocity(Vector3(50.0f, 0.0f, 0.0f));
  Steps(1);
  // 7 is the limit in force when none has been set. It applies to the length of the vector, and
  // the direction is kept.
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 7.0f, 1e-4f);
  rb.SetMaxAngularVelocity(20.0f);
  rb.SetAngularVelocity(Vector3(0.0f, 0.0f, 50.0f));
  Steps(1);
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 20.0f, 1e-3f);
}

TEST_P(MotionTest, SpinTurnsAboutItsAxis) {
  Rigidbody& rb = Body();
  rb.SetUseGravity(false);
  rb.SetAngularDrag(0.0f);
  rb.SetAngularVelocity(Vector3(0.0f, glm::pi<float>(), 0.0f));  // half a turn per second
  // 50 steps of 0.02 make one second, so the body turns by pi and its forward axis goes from +z to
  // -z.
  Steps(50);
  Vector3 forward = rb.transform().Forward();
  EXPECT_NEAR(forward.x, 0.0f, 1e-3f);
  EXPECT_NEAR(forward.z, -1.0f, 1e-3f);
  // A dot product of 1 means that body and transform hold the same quaternion, sign included.
  EXPECT_NEAR(glm::dot(rb.rotation(), rb.transform().rotation()), 1.0f, 1e-5f);
}

TEST_P(MotionTest, ForceModes) {
  struct Case {
    ForceMode mode;
    float beforeStep, afterStep;  // x velocity for a push of 4 on a mass of 2
  };
  // Force and Acceleration are gathered and show only after a step, scaled by dt: 4 / 2 * 0.02 =
  // 0.04 and 4 * 0.02 = 0.08. Impulse and VelocityChange act at once and ignore dt: 4 / 2 = 2 and
  // 4. Only Force and Impulse divide by the mass.
  const Case cases[] = {
      {ForceMode::Force, 0.0f, 4.0f / 2.0f * kStep},
      {ForceMode::Acceleration, 0.0f, 4.0f * kStep},
      {ForceMode::Impulse, 2.0f, 2.0f},
      {ForceMode::VelocityChange, 4.0f, 4.0f},
  };
  for (const Case& c : cases) {
    Rigidbody& rb = Body();
    rb.SetUseGravity(false);
    rb.SetMass(2.0f);
    rb.AddForce(Vector3(4.0f, 0.0f, 0.0f), c.mode);
    EXPECT_NEAR(rb.velocity().x, c.beforeStep, 1e-6f) << static_cast<int>(c.mode);
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-6f) << static_cast<int>(c.mode);
    Steps(1);  // a force lasts one step only
    EXPECT_NEAR(rb.velocity().x, c.afterStep, 1e-6f) << static_cast<int>(c.mode);
    scene.DestroyImmediate(rb.gameObject());
  }
}

TEST_P(MotionTest, ImpulseOffCentreSpinsByTheInertia) {
  Rigidbody& rb = Body();
  rb.SetUseGravity(false);
  // The push along +x acts one unit above the centre, so its torque is (0, 1, 0) x (1, 0, 0) = (0,
  // 0, -1).
  rb.AddForceAtPosition(Vector3(1.0f, 0.0f, 0.0f), rb.position() + Vector3(0.0f, 1.0f, 0.0f), ForceMode::Impulse);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
  // A unit cube of mass 1 has an inertia of 1/6; a body without colliders uses mass * 1.
  float inertia = GetParam() == Kind::Simulated ? 1.0f / 6.0f : 1.0f;
  // Gives -6 for the cube and -1 for the fake body. Both stay under the limit of 7, so clamping
  // cannot hide an error.
  EXPECT_NEAR(rb.angularVelocity().z, -1.0f / inertia, 1e-3f);
  // Spin adds to the linear speed at this point: 1 + 6 = 7 for the cube, 1 + 1 = 2 for the fake
  // body.
  EXPECT_NEAR(glm::length(rb.GetPointVelocity(rb.position() + Vector3(0, 1, 0))),
              glm::length(Vector3(1.0f, 0.0f, 0.0f) + glm::cross(rb.angularVelocity(), Vector3(0, 1, 0))), 1e-4f);
}

TEST_P(MotionTest, TransformMovedByCodeTeleportsAndKeepsVelocity) {
  Rigidbody& rb = Body();
  rb.SetUseGravity(false);
  rb.SetVelocity(Vector3(1.0f, 0.0f, 0.0f));
  Steps(1);
  rb.transform().SetPosition(Vector3(10.0f, 5.0f, 0.0f));
  // The body reports the new place before any step has run.
  EXPECT_FLOAT_EQ(rb.position().x, 10.0f);
  Steps(1);
  // The step starts from the teleported place and adds one step of the old velocity: 10 + 1 *
  // 0.02.
  EXPECT_NEAR(rb.transform().position().x, 10.0f + kStep, 1e-5f);
  EXPECT_NEAR(rb.transform().position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-6f);
  rb.SetPosition(Vector3(-3.0f, 0.0f, 0.0f));  // the body's own teleport moves the transform at once
  EXPECT_FLOAT_EQ(rb.transform().position().x, -3.0f);
}

TEST_P(MotionTest, MovePositionTakesEffectAtTheNextStep) {
  // A projectile held in its flight plane: moved each frame, still flying.
  Rigidbody& rb = Body();
  rb.SetUseGravity(false);
  rb.SetVelocity(Vector3(0.0f, 0.0f, 2.0f));
  rb.MovePosition(Vector3(1.0f, 100.0f, 0.0f));
  rb.MoveRotation(QuaternionFromEuler(Vector3(0.0f, 90.0f, 0.0f)));
  EXPECT_FLOAT_EQ(rb.transform().position().x, 0.0f);
  Steps(1);
  // The step first goes to the target and then integrates the velocity from there, which adds 2 *
  // 0.02 = 0.04 along z.
  EXPECT_NEAR(glm::length(rb.transform().position() - Vector3(1.0f, 100.0f, 2.0f * kStep)), 0.0f, 1e-5f);
  EXPECT_NEAR(rb.transform().eulerAngles().y, 90.0f, 1e-3f);
  // On a body that is not kinematic, the jump must not be turned into velocity.
  EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-6f);
}

TEST_P(MotionTest, WrittenBackUnderAScaledParent) {
  SceneObject& parent = Object("parent", Vector3(5.0f, 0.0f, 0.0f));
  // Scale and turn make local and world motion differ in both length and direction, so a pose
  // written back without conversion would miss.
  parent.transform().SetLocalScale(Vector3(2.0f));
  parent.transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
  Rigidbody& rb = Body();
  rb.transform().SetParent(&parent.transform());
  rb.SetUseGravity(false);
  rb.SetVelocity(Vector3(0.0f, 0.0f, 1.0f));
  // Read after the parenting, so the check does not depend on what SetParent does to the pose.
  Vector3 start = rb.transform().position();
  Steps(10);
  // 10 steps at 1 unit per second are 0.2 world units; under this parent the local change is only
  // half as long.
  Vector3 expected = start + Vector3(0.0f, 0.0f, 10 * kStep);
  EXPECT_NEAR(glm::length(rb.transform().position() - expected), 0.0f, 1e-4f);
}

TEST_P(MotionTest, SleepsAtRestAndWakesWhenPushed) {
  Rigidbody& rb = Body();
  rb.SetUseGravity(false);
  EXPECT_FALSE(rb.IsSleeping());
  Steps(120);  // more than the two seconds at rest
  EXPECT_TRUE(rb.IsSleeping());
  // A push must wake the body by itself; otherwise it would be lost on a sleeper.
  rb.AddForce(Vector3(0.0f, 1.0f, 0.0f), ForceMode::VelocityChange);
  EXPECT_FALSE(rb.IsSleeping());
  Steps(1);
  EXPECT_GT(rb.transform().position().y, 100.0f);
  rb.Sleep();
  EXPECT_TRUE(rb.IsSleeping());
  // Sleep also drops the velocity, so waking does not resume the old motion.
  EXPECT_FLOAT_EQ(rb.velocity().y, 0.0f);
  rb.WakeUp();
  EXPECT_FALSE(rb.IsSleeping());
}

// A body made and pushed in the same frame, as a blast does with hundreds,
// waits for the frame's commit; it must end up moving exactly as one that
// was in the world before it was pushed, whatever the order of the pushes.
TEST_P(MotionTest, PushesBeforeTheFirstCommitActAsAfterIt) {
  auto push = [](Rigidbody& rb) {
    rb.SetAngularDrag(0.2f);
    rb.AddTorque(Vector3(3.0f, -1.0f, 2.0f), ForceMode::Impulse);
    rb.SetVelocity(Vector3(0.0f, 0.1f, 0.0f));
    rb.AddForceAtPosition(Vector3(2.0f, 0.0f, 0.5f), rb.position() + Vector3(0.0f, 0.3f, 0.1f), ForceMode::Impulse);
    rb.AddForce(Vector3(0.0f, 5.0f, 0.0f));
  };
  Rigidbody& early = Body(Vector3(0.0f, 100.0f, 0.0f));
  push(early);
  EXPECT_NEAR(early.velocity().x, 2.0f, 1e-6f) << "read back before the commit";
  Rigidbody& late = Body(Vector3(50.0f, 100.0f, 0.0f));
  world.SyncTransforms();
  push(late);
  EXPECT_EQ(early.IsSleeping(), late.IsSleeping());
  Steps(10);
  EXPECT_LT(glm::length(early.velocity() - late.velocity()), 1e-5f);
  EXPECT_LT(glm::length(early.angularVelocity() - late.angularVelocity()), 1e-4f);
  EXPECT_GT(glm::length(early.angularVelocity()), 0.5f);
  EXPECT_LT(glm::length(early.position() + Vector3(50.0f, 0.0f, 0.0f) - late.position()), 1e-4f);

  // Set after a torque impulse, the spin replaces it.
  Rigidbody& reset = Body(Vector3(-50.0f, 100.0f, 0.0f));
  reset.AddTorque(Vector3(5.0f, 0.0f, 0.0f), ForceMode::Impulse);
  reset.SetAngularVelocity(Vector3(0.0f, 1.0f, 0.0f));
  EXPECT_LT(glm::length(reset.angularVelocity() - Vector3(0.0f, 1.0f, 0.0f)), 1e-6f);
}

// Runs every MotionTest case once per kind; the lambda puts the kind into the test name, so a
// failure shows which path broke.
INSTANTIATE_TEST_SUITE_P(Bodies, MotionTest, ::testing::Values(Kind::Simulated, Kind::Fake),
                         [](const auto& info) { return info.param == Kind::Simulated ? "Simulated" : "Fake"; });

TEST_F(PhysicsFixture, KinematicMovePositionSweepsAndPushes) {
  Ground();
  SceneObject& ball = FallingBall(Vector3(0.0f, 0.5f, 0.0f));
  SceneObject& pusher = Object("pusher", Vector3(-3.0f, 0.5f, 0.0f));
  AddBox(pusher);
  Rigidbody& kin = pusher.AddComponent<Rigidbody>();
  kin.SetKinematic(true);
  Steps(10);
  EXPECT_FLOAT_EQ(pusher.transform().position().x, -3.0f);  // gravity does not move it

  kin.MovePosition(Vector3(-2.9f, 0.5f, 0.0f));
  EXPECT_FLOAT_EQ(pusher.transform().position().x, -3.0f);  // only at the step
  Steps(1);
  EXPECT_NEAR(pusher.transform().position().x, -2.9f, 1e-6f);
  // A kinematic body takes its velocity from the move: 0.1 / 0.02 = 5 units per second.
  EXPECT_NEAR(kin.velocity().x, 0.1f / kStep, 1e-3f);

  for (int i = 0; i < 40; ++i) {
    // Each target builds on where the body is now. 40 moves of 0.1 from -2.9 end at 1.1.
    kin.MovePosition(kin.position() + Vector3(0.1f, 0.0f, 0.0f));
    Steps(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 1.1f, 1e-4f);  // never pushed back
  // The pusher's front face ends at 1.6, so a ball left behind would be inside or behind the box.
  EXPECT_GT(ball.transform().position().x, 1.5f);             // pushed out of the way
}

TEST_F(PhysicsFixture, BodyRestingOnGroundFallsAsleep) {
  Ground();
  SceneObject& box = Object("box", Vector3(0.0f, 1.0f, 0.0f));
  AddBox(box, Vector3(0.2f));
  Rigidbody& rb = box.AddComponent<Rigidbody>();
  // Six seconds cover the fall, the settling and the time at rest that sleep requires.
  Steps(300);
  EXPECT_TRUE(rb.IsSleeping());
  EXPECT_NEAR(box.transform().position().y, 0.1f, 0.01f);
  rb.SetVelocity(Vector3(0.0f, 2.0f, 0.0f));
  EXPECT_FALSE(rb.IsSleeping());
  // Two steps at nearly 2 units per second raise the box by about 0.07, clearly past 0.12.
  Steps(2);
  EXPECT_GT(box.transform().position().y, 0.12f);
}

TEST_F(PhysicsFixture, AShrinkingBodyRemakesItsShapeInStepsAndCanSleep) {
  Ground();
  // Height of whatever shape the world holds at x, found by a ray straight down; it shows the
  // collision shape, not the transform. EXPECT is used because ASSERT returns without a value,
  // which a lambda returning a float does not allow.
  auto topOf = [&](float x) {
    RaycastHit hit;
    EXPECT_TRUE(world.Raycast(Vector3(x, 5.0f, 0.0f), Vector3(0, -1, 0), 10.0f, hit));
    return hit.point.y;
  };
  SceneObject& stepped = Object("stepped", Vector3(0.0f, 0.5f, 0.0f));
  AddBox(stepped, Vector3(1.0f));
  Rigidbody& steppedBody = stepped.AddComponent<Rigidbody>();
  // The shape is remade only once the scale has moved a tenth away from it. The other box has no
  // step set.
  steppedBody.SetShapeScaleStep(0.1f);
  SceneObject& exact = Object("exact", Vector3(3.0f, 0.5f, 0.0f));
  AddBox(exact, Vector3(1.0f));
  Rigidbody& exactBody = exact.AddComponent<Rigidbody>();
  // Each frame a little smaller, as falling debris is: 1 % of its size a second.
  for (int i = 0; i < 300; ++i) {
    // 0.9998^300 is about 0.942, so the total change stays inside the step of 0.1.
    stepped.transform().SetLocalScale(stepped.transform().localScale() * (1.0f - 0.01f * kStep));
    exact.transform().SetLocalScale(exact.transform().localScale() * (1.0f - 0.01f * kStep));
    world.Simulate(kStep);
  }
  // Six seconds, 6 % smaller: the stepped box kept its shape and sleeps; the
  // exact one follows every frame and so never sleeps.
  EXPECT_TRUE(steppedBody.IsSleeping());
  EXPECT_FALSE(exactBody.IsSleeping());
  // The top is still at 1.0 although the transform has shrunk to about 0.94.
  EXPECT_NEAR(topOf(0.0f), 1.0f, 0.01f);
  EXPECT_NEAR(topOf(3.0f), exact.transform().position().y + 0.5f * exact.transform().localScale().y, 0.01f);
  // Awake and a tenth smaller, it takes its new size and settles on it.
  steppedBody.WakeUp();
  // 15 % below the shape's size of 1.0, so the step is exceeded; the box then drops until its top
  // is at 0.85.
  stepped.transform().SetLocalScale(Vector3(0.85f));
  Steps(50);
  EXPECT_NEAR(topOf(0.0f), 0.85f, 0.01f);
  // Grown back, the shape follows at once.
  stepped.transform().SetLocalScale(Vector3(1.0f));
  world.Simulate(kStep);
  // With the centre near 0.425, a half size of 0.5 reaches about 0.925 even before the ground
  // pushes the box up; the old shape would stay at 0.85.
  EXPECT_GT(topOf(0.0f), 0.9f);
}

// Debris: a voxel-sized box on the ground that shrinks away a little every
// frame. Each step of its shape lowers it by what its underside rose, so
// it neither hovers nor drops: it falls asleep after its short delay and
// sleeps on while it shrinks, its underside on the ground.
TEST_F(PhysicsFixture, ShrinkingDebrisStaysOnTheGroundAndSleepsAfterItsDelay) {
  Ground();
  auto debris = [&](float x, float delay) -> Rigidbody& {
    SceneObject& o = Object("debris", Vector3(x, 0.05f, 0.0f));
    o.transform().SetRotation(QuaternionFromEuler(Vector3(0.0f, 30.0f, 0.0f)));
    o.transform().SetLocalScale(Vector3(0.1f));
    AddBox(o);
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetShapeScaleStep(0.1f);
    rb.SetSleepDelay(delay);
    return rb;
  };
  Rigidbody& quick = debris(0.0f, 0.5f);
  Rigidbody& slow = debris(1.0f, 2.0f);
  int asleepAt = -1;
  bool wokeAgain = false;
  for (int i = 0; i < 150; ++i) {
    for (Rigidbody* rb : {&quick, &slow}) {
      Transform& t = rb->transform();
      t.SetLocalScale(t.localScale() - Vector3(0.025f * kStep));
    }
    world.Simulate(kStep);
    if (quick.IsSleeping() && asleepAt < 0) asleepAt = i;
    wokeAgain |= asleepAt >= 0 && !quick.IsSleeping();
    if (i == 60) {
      EXPECT_FALSE(slow.IsSleeping()) << "the default delay is two seconds";
    }
  }
  EXPECT_GE(asleepAt, 25);
  EXPECT_LE(asleepAt, 40) << "half a second at rest";
  EXPECT_FALSE(wokeAgain) << "shrinking in steps never wakes it";
  // Three seconds later it is a quarter of its size, its underside within a
  // step (a tenth of its first size) of the ground, never below it.
  for (Rigidbody* rb : {&quick, &slow}) {
    const float scale = rb->transform().localScale().y;
    EXPECT_NEAR(scale, 0.025f, 1e-3f);
    const float underside = rb->transform().position().y - 0.5f * scale;
    EXPECT_GT(underside, -2e-3f);
    EXPECT_LT(underside, 0.01f + 2e-3f);
  }
}

// The sleep threshold is kinetic energy per unit of mass, spin included:
// 0.5 w^2 I / m. A voxel turning at 1 rad/s holds far less than a crate
// turning as fast, so it may sleep while the crate spins on.
TEST_F(PhysicsFixture, SpinCountsByItsEnergyTowardsSleep) {
  struct Case {
    float size;
    bool sleeps;
  };
  for (Case c : {Case{0.1f, true}, Case{2.0f, false}}) {
    SceneObject& o = Object("spinner", Vector3(c.size * 10.0f, 50.0f, 0.0f));
    AddBox(o, Vector3(c.size));
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0.0f);
    rb.SetAngularVelocity(Vector3(0.0f, 1.0f, 0.0f));
    Steps(130);  // more than the two seconds a body needs at rest
    EXPECT_EQ(rb.IsSleeping(), c.sleeps) << "size " << c.size;
  }
}

TEST_F(PhysicsFixture, SimulateWithoutTimeOnlySynchronises) {
  SceneObject& ball = FallingBall(Vector3(0.0f, 3.0f, 0.0f));
  // Neither zero nor negative time may apply gravity or move anything.
  world.Simulate(0.0f);
  world.Simulate(-1.0f);
  EXPECT_FLOAT_EQ(ball.transform().position().y, 3.0f);
  EXPECT_FLOAT_EQ(ball.GetComponent<Rigidbody>()->velocity().y, 0.0f);
  RaycastHit hit;
  ball.transform().SetPosition(Vector3(0.0f, 7.0f, 0.0f));
  // Brings the moved transform into the world without advancing time, so the ray below finds the
  // ball's top at 7 + 0.5.
  world.Simulate(0.0f);
  EXPECT_TRUE(world.Raycast(Vector3(0.0f, 20.0f, 0.0f), Vector3(0, -1, 0), 100.0f, hit));
  EXPECT_NEAR(hit.point.y, 7.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
