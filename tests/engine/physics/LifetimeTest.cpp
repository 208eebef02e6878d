// Objects leaving the world (destroyed, deactivated, removed in bulk), the
// world leaving before its objects, and runs that repeat exactly.
#include <cstring>

#include "engine/random/Random.h"
#include "tests/engine/physics/ContactListener.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

class LifetimeTest : public PhysicsFixture {
 protected:
  // Lays voxels out in layers of 10 by 10 with a gap of a tenth of their size, so none overlap at
  // the start. With size 0.2 the spacing is 0.22: i = 123 gives x = 3 * 0.22, z = 2 * 0.22 and the
  // second layer, y = 0.5 + 0.22.
  std::vector<SceneObject*> Pile(int count, float size = 0.2f) {
    std::vector<SceneObject*> out;
    for (int i = 0; i < count; ++i) {
      SceneObject& o = Object(
          "voxel", Vector3((i % 10) * size * 1.1f, 0.5f + (i / 100) * size * 1.1f, ((i / 10) % 10) * size * 1.1f));
      // Two colliders on one object, so each body is a compound; the sphere just fits inside the
      // box.
      AddBox(o, Vector3(size));
      AddSphere(o, size * 0.5f);
      o.AddComponent<Rigidbody>();
      out.push_back(&o);
    }
    return out;
  }
};

TEST_F(LifetimeTest, DestroyedObjectsLeaveTheWorld) {
  SceneObject& ground = Ground();
  auto& groundHears = ground.AddComponent<ContactListener>();
  std::vector<SceneObject*> voxels = Pile(50);
  Steps(30);
  EXPECT_GT(world.Stats().overlappingPairs, 0);
  for (SceneObject* v : voxels) scene.Destroy(*v);
  // The counts are read after a full runtime step, not straight after Destroy.
  rt.Step();
  PhysicsStats s = world.Stats();
  EXPECT_EQ(s.collisionObjects, 1);
  EXPECT_EQ(s.simulatedBodies, 0);
  EXPECT_EQ(s.overlappingPairs, 0);
  Steps(30);
  EXPECT_EQ(world.Stats().touchingPairs, 0);
  RaycastHit hit;
  // This ray runs through the spot of the voxel with i = 22, centred at x = z = 0.44, so a
  // collider left behind would be hit before the ground.
  ASSERT_TRUE(world.Raycast(Vector3(0.5f, 5.0f, 0.5f), Vector3(0, -1, 0), 10.0f, hit));
  EXPECT_EQ(hit.gameObject, &ground);
  // Drops what the pile caused, so that the single entry expected below can only come from the new
  // ball landing.
  groundHears.collisions.clear();
  FallingBall(Vector3(0.0f, 1.0f, 0.0f));
  Steps(60);
  EXPECT_EQ(groundHears.collisions.size(), 1u);
}

TEST_F(LifetimeTest, DeactivatedObjectsLeaveAndComeBack) {
  Ground();
  SceneObject& ball = FallingBall(Vector3(0.0f, 1.0f, 0.0f));
  Steps(60);
  ball.SetActive(false);
  // Read with no step in between: deactivating takes the collider out at once.
  EXPECT_EQ(world.Stats().collisionObjects, 1);
  Steps(10);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);  // an inactive body does not move
  // Moved while out of the world, so the body must pick up this pose when it is registered again.
  // The fall of 2.5 units takes about 36 of the 100 steps; the rest let it settle.
  ball.transform().SetPosition(Vector3(0.0f, 3.0f, 0.0f));
  ball.SetActive(true);
  Steps(100);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST_F(LifetimeTest, RemovingHundredsOfBodiesInOneFrame) {
  Ground();
  std::vector<SceneObject*> voxels = Pile(500, 0.1f);
  Steps(40);
  ASSERT_EQ(world.Stats().simulatedBodies, 500);
  // Makes sure there are plenty of live pairs to clear, otherwise the zero below would prove
  // little.
  ASSERT_GT(world.Stats().overlappingPairs, 500);
  // A level reset: the bodies go, the colliders are switched off.
  for (SceneObject* v : voxels) {
    v->GetComponent<BoxCollider>()->SetEnabled(false);
    v->GetComponent<SphereCollider>()->SetEnabled(false);
    // Only the component is destroyed. The objects live on, so the pointers in `voxels` stay
    // usable for the checks below.
    scene.Destroy(*v->GetComponent<Rigidbody>());
  }
  rt.Step();
  PhysicsStats s = world.Stats();
  EXPECT_EQ(s.simulatedBodies, 0);
  // A body whose colliders are all off counts as fake motion, so both body counts must reach zero.
  EXPECT_EQ(s.fakeMotionBodies, 0);
  EXPECT_EQ(s.collisionObjects, 1);
  EXPECT_EQ(s.overlappingPairs, 0);
  for (SceneObject* v : voxels) EXPECT_EQ(v->GetComponent<Rigidbody>(), nullptr);
  // And they come back as standing, static voxels.
  for (SceneObject* v : voxels) v->GetComponent<BoxCollider>()->SetEnabled(true);
  // 500 boxes plus the ground. The spheres stay off, and without a Rigidbody the boxes count as
  // static.
  EXPECT_EQ(world.Stats().staticColliders, 501);
}

TEST(PhysicsLifetime, TheWorldMayGoFirst) {
  // Uses its own Runtime, because the fixture holds a reference to the world, which would dangle
  // here.
  Runtime rt;
  PhysicsWorld::Of(rt);
  SceneObject& o = rt.scene().CreateObject("voxel");
  auto& box = o.AddComponent<BoxCollider>();
  auto& rb = o.AddComponent<Rigidbody>();
  rb.SetVelocity(Vector3(1.0f, 2.0f, 3.0f));
  rt.physics().Simulate(kStep);
  // Taken after the step, so it already includes gravity and differs from the value set above.
  Vector3 velocity = rb.velocity();
  rt.SetPhysics(nullptr);  // the world is gone; the components forget it
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  EXPECT_EQ(rb.velocity(), velocity);
  box.SetSize(Vector3(2.0f));
  o.SetActive(false);
  o.SetActive(true);  // registers again, with a new world
  ASSERT_TRUE(rt.hasPhysics());
  EXPECT_EQ(rt.physics().Stats().simulatedBodies, 1);
  EXPECT_EQ(rb.velocity(), velocity);
}

// Drops a seeded pile and hashes every pose at the end.
uint64_t RunPile(uint32_t seed) {
  // Each call builds a fresh runtime and generator, so two runs share nothing but the seed.
  Runtime rt;
  PhysicsWorld& world = PhysicsWorld::Of(rt);
  Random random(seed);
  SceneObject& ground = rt.scene().CreateObject("ground");
  ground.transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<BoxCollider>().SetSize(Vector3(20.0f, 1.0f, 20.0f));
  std::vector<SceneObject*> bodies;
  for (int i = 0; i < 120; ++i) {
    SceneObject& o = rt.scene().CreateObject("voxel");
    o.transform().SetPosition(Vector3(random.Range(-0.5f, 0.5f), random.Range(0.2f, 3.0f), random.Range(-0.5f, 0.5f)));
    o.AddComponent<BoxCollider>().SetSize(Vector3(0.15f));
    // Switches off the box for i = 0, 3, 6 and so on, 40 of the 120 bodies.
    if (i % 3 == 0) o.GetComponent<BoxCollider>()->SetEnabled(false);  // some in fake motion
    o.AddComponent<Rigidbody>().AddTorque(random.insideUnitSphere() * 0.01f, ForceMode::Impulse);
    bodies.push_back(&o);
  }
  for (int i = 0; i < 120; ++i) world.Simulate(kStep);
  uint64_t hash = 1469598103934665603ull;
  for (SceneObject* o : bodies) {
    Vector3 p = o->transform().position();
    Quaternion q = o->transform().rotation();
    float values[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    for (float f : values) {
      uint32_t bits;
      // Hashes the exact bits, so even a difference in the last place changes the result; no
      // tolerance applies.
      std::memcpy(&bits, &f, sizeof bits);
      hash = (hash ^ bits) * 1099511628211ull;
    }
  }
  return hash;
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameRun) {
  EXPECT_EQ(RunPile(7), RunPile(7));
  // Guards the check above: a hash that ignored the poses would pass it too.
  EXPECT_NE(RunPile(7), RunPile(8));
}

}  // namespace
}  // namespace engine::testing
