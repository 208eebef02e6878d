// Bodies whose colliders are all off stay out of the collision pipeline and
// move between it and the cheap integrator as their colliders change.
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// A falling voxel as the destruction code makes it: a box and a sphere,
// both switched together.
struct Voxel {
  SceneObject* object;
  BoxCollider* box;
  SphereCollider* sphere;
  // The two go one after the other, so a body passes through a moment with one collider on. It
  // counts as colliderless only once both are off.
  void SetColliders(bool on) {
    box->SetEnabled(on);
    sphere->SetEnabled(on);
  }
};

class FakeMotionTest : public PhysicsFixture {
 protected:
  // The sphere's radius is half the box's edge, so it touches the faces from inside and does not
  // change the height at which the voxel rests.
  Voxel MakeVoxel(const Vector3& position, float size = 0.1f) {
    SceneObject& o = Object("voxel", position);
    Voxel v{&o, &AddBox(o, Vector3(size)), &AddSphere(o, size * 0.5f)};
    return v;
  }
};

TEST_F(FakeMotionTest, BodyWithCollidersOffHasNoCollisionObjectAndFallsThroughEverything) {
  Ground();
  Voxel v = MakeVoxel(Vector3(0.0f, 1.0f, 0.0f));
  v.SetColliders(false);
  Rigidbody& rb = v.object->AddComponent<Rigidbody>();
  rb.SetDrag(0.2f);
  rb.SetAngularDrag(0.2f);
  rb.AddTorque(Vector3(150.0f, -200.0f, 37.0f), ForceMode::Impulse);
  // Read before any step: the body must be in the right group as soon as it is added.
  PhysicsStats s = world.Stats();
  EXPECT_EQ(s.collisionObjects, 1);  // the ground only
  EXPECT_EQ(s.fakeMotionBodies, 1);
  EXPECT_EQ(s.simulatedBodies, 0);
  Quaternion start = v.object->transform().rotation();
  Steps(20);
  // The dot product of two unit quaternions is the cosine of half the angle between them, so below
  // 0.5 means turned by more than 120 degrees. The absolute value is needed because q and -q are
  // the same rotation.
  EXPECT_LT(std::abs(glm::dot(start, v.object->transform().rotation())), 0.5f);  // it tumbles
  Steps(30);
  EXPECT_LT(v.object->transform().position().y, -2.0f);
  EXPECT_LE(glm::length(rb.angularVelocity()), 7.0f + 1e-4f);
  RaycastHit hit;
  // Only a hit on the voxel itself fails this; hit is read only if the ray struck something.
  EXPECT_FALSE(world.Raycast(v.object->transform().position() + Vector3(0, 1, 0), Vector3(0, -1, 0), 2.0f, hit,
                             ~LayerBit(0) | LayerBit(v.object->layer())) &&
               hit.gameObject == v.object);
}

TEST_F(FakeMotionTest, ReEnabledColliderJoinsThePipelineWithItsVelocity) {
  Ground();
  Voxel v = MakeVoxel(Vector3(0.0f, 3.0f, 0.0f));
  v.SetColliders(false);
  Rigidbody& rb = v.object->AddComponent<Rigidbody>();
  rb.SetVelocity(Vector3(0.5f, 0.0f, 0.0f));
  Steps(10);
  Vector3 before = rb.velocity();
  // The sphere stays off: one enabled collider is enough to bring the body back, and the counts
  // change without a step.
  v.box->SetEnabled(true);
  EXPECT_EQ(world.Stats().simulatedBodies, 1);
  EXPECT_EQ(world.Stats().fakeMotionBodies, 0);
  EXPECT_NEAR(glm::length(rb.velocity() - before), 0.0f, 1e-6f);
  Steps(150);
  EXPECT_NEAR(v.object->transform().position().y, 0.05f, 0.01f);  // landed on its box
}

TEST_F(FakeMotionTest, SwitchingCollidersOffLeavesThePipelineWithItsVelocity) {
  Ground();
  Voxel v = MakeVoxel(Vector3(0.0f, 0.5f, 0.0f));
  Rigidbody& rb = v.object->AddComponent<Rigidbody>();
  rb.SetVelocity(Vector3(0.0f, -1.0f, 0.0f));
  // One step at about 1 unit per second lowers the voxel by some 0.02 from 0.5, so it has not
  // touched the ground and its velocity is that of free fall.
  Steps(1);
  Vector3 before = rb.velocity();
  v.SetColliders(false);
  EXPECT_NEAR(glm::length(rb.velocity() - before), 0.0f, 1e-6f);
  EXPECT_EQ(world.Stats().collisionObjects, 1);
  Steps(30);
  EXPECT_LT(v.object->transform().position().y, -0.5f);
}

TEST_F(FakeMotionTest, RigidbodyAddedAtRunTimeTurnsStaticCollidersIntoOneBody) {
  Ground();
  Voxel v = MakeVoxel(Vector3(0.0f, 1.0f, 0.0f), 1.0f);
  // The ground, the box and the sphere count one each. Once the body exists, box and sphere share
  // a single collision object, which leaves 2 with the ground.
  EXPECT_EQ(world.Stats().staticColliders, 3);
  Rigidbody& rb = v.object->AddComponent<Rigidbody>();
  PhysicsStats s = world.Stats();
  EXPECT_EQ(s.staticColliders, 1);
  EXPECT_EQ(s.simulatedBodies, 1);
  EXPECT_EQ(s.collisionObjects, 2);
  EXPECT_EQ(v.box->attachedRigidbody(), &rb);
  EXPECT_EQ(v.sphere->attachedRigidbody(), &rb);
  Steps(100);
  EXPECT_NEAR(v.object->transform().position().y, 0.5f, 0.01f);

  // Removing the body leaves the colliders where they are, static again.
  Vector3 rest = v.object->transform().position();
  scene.Destroy(rb);
  // The removal is checked after a runtime frame, not straight after the Destroy call.
  rt.Step();
  s = world.Stats();
  EXPECT_EQ(s.staticColliders, 3);
  EXPECT_EQ(s.simulatedBodies, 0);
  EXPECT_EQ(v.box->attachedRigidbody(), nullptr);
  Steps(10);
  // Exact equality is meant: with the body gone nothing may move the object, not even by rounding.
  EXPECT_EQ(v.object->transform().position(), rest);
}

TEST_F(FakeMotionTest, ThousandsOfDisabledStaticCollidersCostNothing) {
  for (int i = 0; i < 4000; ++i) {
    // A 20 x 20 x 10 block whose spacing equals the voxel size, so neighbours touch.
    Voxel v = MakeVoxel(Vector3(static_cast<float>(i % 20) * 0.1f, static_cast<float>(i / 400) * 0.1f,
                                static_cast<float>((i / 20) % 20) * 0.1f));
    if (i % 4 != 0) v.SetColliders(false);
  }
  PhysicsStats s = world.Stats();
  // Every fourth voxel keeps its colliders: 1000 voxels with a box and a sphere each. The other
  // 6000 colliders must not appear in any count.
  EXPECT_EQ(s.staticColliders, 2000);
  EXPECT_EQ(s.collisionObjects, 2000);
  EXPECT_EQ(s.overlappingPairs, 0);  // statics never pair with each other
}

}  // namespace
}  // namespace engine::testing
