/*
 * Plays particle systems, advances them by runtime frames or by direct Simulate calls, and checks
 * counts, motion, appearance and draw stats. Each system comes from one fixture helper that gives
 * it a single burst at time zero and a fixed lifetime, so results can be calculated by hand. Tests
 * change further settings after the helper returns and before Play, because Play already emits the
 * burst.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

struct ParticleSystemTest : RenderFixture {
  // Made as a scene builder would: set up first, awake after.
  ParticleSystem& Make(int burst, float lifetime) {
    rt.scene().BeginConstruction();
    SceneObject& o = rt.scene().CreateObject("fx");
    auto& ps = o.AddComponent<ParticleSystem>();
    // Set while construction is still open, before the component wakes, so that the burst waits
    // for the test's own Play.
    ps.playOnAwake = false;
    ps.bursts = {{0.0f, burst}};
    // Equal limits leave no random spread, so all particles of a burst die together.
    ps.startLifetimeMin = ps.startLifetimeMax = lifetime;
    ps.duration = 0.5f;
    rt.scene().EndConstruction();
    return ps;
  }
};

TEST_F(ParticleSystemTest, ABurstLivesItsLifetimeAndThenTheSystemStops) {
  ParticleSystem& ps = Make(25, 1.0f);
  EXPECT_FALSE(ps.isPlaying());
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  // No frame has run yet: a burst at time 0 fires inside Play itself.
  EXPECT_EQ(ps.particleCount(), 25);
  rt.Run(30);  // 0.5 s
  EXPECT_EQ(ps.particleCount(), 25);
  // The 0.5 s duration is used up, but living particles keep the system playing.
  EXPECT_TRUE(ps.isPlaying());
  // That makes 61 frames, about 1.017 s; the extra frame avoids depending on rounding at exactly 1
  // s.
  rt.Run(31);  // past 1 s
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleSystemTest, MotionFollowsGravityAndDragExactly) {
  ParticleSystem& ps = Make(1, 10.0f);
  // A point shape and zero speed start the particle at the origin at rest, so gravity alone moves
  // it.
  ps.shape = ParticleSystem::Shape::Point;
  ps.startSpeedMin = ps.startSpeedMax = 0.0f;
  ps.gravityModifier = 1.0f;
  ps.Play();
  const float dt = 0.1f;
  // With n = 10 the sum is 55, so y = -9.81 * 0.01 * 55 = -5.40. The exact curve would give -4.91,
  // so the test pins this step order.
  for (int i = 0; i < 10; ++i) ps.Simulate(dt);
  Particle p;
  ASSERT_EQ(ps.GetParticles(&p, 1), 1);
  // Velocity first, then position: y = -g dt^2 n (n + 1) / 2.
  EXPECT_NEAR(p.position.y, -9.81f * dt * dt * 55.0f, 1e-3f);
  EXPECT_NEAR(p.velocity.y, -9.81f * 1.0f, 1e-3f);

  ParticleSystem& slow = Make(1, 10.0f);
  slow.shape = ParticleSystem::Shape::Point;
  slow.startSpeedMin = slow.startSpeedMax = 2.0f;
  slow.drag = 1.0f;
  slow.Play();
  slow.Simulate(0.5f);
  ASSERT_EQ(slow.GetParticles(&p, 1), 1);
  // Drag divides the speed by 1 + drag * dt: 2 / (1 + 1 * 0.5) = 1.333. An exponential decay would
  // give 1.213 and fail.
  EXPECT_NEAR(glm::length(p.velocity), 2.0f / 1.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, LiveParticlesCanBeReadAndWrittenBack) {
  ParticleSystem& ps = Make(1500, 5.0f);
  // The limit must hold the whole burst of 1500, or the counts below change.
  ps.maxParticles = 2000;
  ps.Play();
  std::vector<Particle> buffer(1000);
  const int n = ps.GetParticles(buffer.data(), 1000);
  ASSERT_EQ(n, 1000);
  // Each x records its original index, which shows the order after a removal.
  for (int i = 0; i < n; ++i) buffer[size_t(i)].position = Vector3(float(i), 0, 0);
  buffer[7].remainingLifetime = 0.0f;  // written back dead: it goes
  ps.SetParticles(buffer.data(), n);
  // Only the first thousand were touched; the other 500 live on.
  EXPECT_EQ(ps.particleCount(), 1499);
  EXPECT_EQ(ps.particles()[0].position, Vector3(0, 0, 0));
  // Removal keeps the order: particle 8 moves down into slot 7, where swapping in the last one
  // would show another x.
  EXPECT_EQ(ps.particles()[7].position, Vector3(8, 0, 0));
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheParticlesLife) {
  ParticleSystem& ps = Make(1, 2.0f);
  ps.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0, 0, 0}}};
  ps.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 3);
  ps.startSizeMin = ps.startSizeMax = 0.5f;
  ps.Play();
  // One second of a two-second life is fraction 0.5. Green and alpha fall from 1 to 0, giving 0.5;
  // the size curve runs from 1 to 3, giving 2, times the start size 0.5 is 1.
  ps.Simulate(1.0f);
  const Particle& p = ps.particles()[0];
  EXPECT_NEAR(p.ageFraction(), 0.5f, 1e-5f);
  Color c = ps.ColorAt(p);
  EXPECT_NEAR(c.g, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
  EXPECT_NEAR(ps.SizeAt(p), 1.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, LoopingRepeatsItsBurstsAndStopEndsEmission) {
  ParticleSystem& ps = Make(3, 10.0f);
  ps.loop = true;
  ps.maxParticles = 100;
  ps.Play();
  ps.Simulate(0.6f);  // one loop passed: the burst fired again
  EXPECT_EQ(ps.particleCount(), 6);
  ps.Stop();
  EXPECT_FALSE(ps.isPlaying());
  // This carries the time from 0.6 s to 1.2 s, past the next loop point at 1.0 s, so a system
  // still emitting would reach 9.
  ps.Simulate(0.6f);
  EXPECT_EQ(ps.particleCount(), 6);  // alive particles finish their lives
  // Passing true also removes the living particles.
  ps.Stop(true);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnAsBillboardsOrInstancedMeshes) {
  SceneObject& camObj = rt.scene().CreateObject("cam");
  camObj.AddComponent<Camera>();
  ParticleSystem& dots = Make(40, 5.0f);
  dots.Play();
  ParticleSystem& cubes = Make(30, 5.0f);
  cubes.renderMode = ParticleSystem::RenderMode::Mesh;
  cubes.mesh = cube;
  cubes.Play();
  // The 40 billboards count as particles and the 30 cubes as instances. Sharing one mesh and
  // material puts the cubes in a single draw call.
  RenderStats s = Frame();
  EXPECT_EQ(s.particles, 40);
  EXPECT_EQ(s.instances, 30);
  EXPECT_EQ(s.meshDrawCalls, 1);
}

}  // namespace
}  // namespace engine::test
