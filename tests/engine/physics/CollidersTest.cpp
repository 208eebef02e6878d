// Collider geometry: compounds, children of a body, static colliders that
// follow their transforms, sizes, bounds.
#include "tests/engine/physics/ContactListener.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

constexpr Vector3 kDown(0.0f, -1.0f, 0.0f);

class CollidersTest : public PhysicsFixture {
 protected:
  // The ray starts 50 above the given point and runs 100 down, so it covers 50 units either side
  // of it. It reports the first surface met, so hit.point.y in the tests below is the height of a
  // collider's top.
  bool HitsFromAbove(const Vector3& at, RaycastHit& hit, uint32_t mask = kAllLayers) {
    return world.Raycast(at + Vector3(0.0f, 50.0f, 0.0f), kDown, 100.0f, hit, mask);
  }
};

TEST_F(CollidersTest, TwoCollidersMakeOneCompoundThatRestsOnItsLowest) {
  SceneObject& ground = Ground();
  auto& groundHears = ground.AddComponent<ContactListener>();
  SceneObject& o = Object("pair", Vector3(0.0f, 3.0f, 0.0f));
  BoxCollider& box = AddBox(o);
  SphereCollider& foot = AddSphere(o, 0.5f, Vector3(0.0f, -1.0f, 0.0f));
  Rigidbody& rb = o.AddComponent<Rigidbody>();
  rb.SetAngularDrag(50.0f);  // keep it upright on the round foot
  Steps(150);
  // The foot's centre hangs 1 below the origin and its radius is 0.5, so the origin rests at 1 +
  // 0.5 = 1.5. The unit box then ends at 1.0, clear of the ground.
  EXPECT_NEAR(o.transform().position().y, 1.5f, 0.03f);
  EXPECT_EQ(world.Stats().simulatedBodies, 1);
  ASSERT_EQ(groundHears.collisions.size(), 1u);  // only the foot touches
  EXPECT_EQ(groundHears.collisions[0].collider, &foot);
  EXPECT_EQ(groundHears.collisions[0].rigidbody, &rb);
  RaycastHit hit;
  // One body, two colliders: a hit must name the collider actually struck. From above the box is
  // in the way; the second ray runs along z at height 0.5, below the box, and can only meet the
  // foot.
  ASSERT_TRUE(HitsFromAbove(o.transform().position(), hit));
  EXPECT_EQ(hit.collider, &box);
  EXPECT_EQ(hit.rigidbody, &rb);
  ASSERT_TRUE(world.Raycast(o.transform().position() + Vector3(0, -1, -5), Vector3(0, 0, 1), 10.0f, hit));
  EXPECT_EQ(hit.collider, &foot);
}

TEST_F(CollidersTest, ColliderOnAChildMovesWithTheBodyAndFollowsItsScale) {
  SceneObject& root = Object("projectile", Vector3(0.0f, 5.0f, 0.0f));
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  SceneObject& child = Object("colider", Vector3(0.0f), &root.transform());
  child.transform().SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
  SphereCollider& sphere = AddSphere(child, 0.5f);
  EXPECT_EQ(sphere.attachedRigidbody(), &rb);
  rb.SetVelocity(Vector3(0.0f, 0.0f, 1.0f));
  Steps(50);
  // 50 steps make one second, so a speed of 1 along z carries the body 1 unit; the child keeps its
  // offset of 1 on x.
  Vector3 centre(1.0f, 5.0f, 1.0f);
  EXPECT_NEAR(glm::length(child.transform().position() - centre), 0.0f, 1e-4f);
  RaycastHit hit;
  // A ray 0.4 off the centre is inside the radius of 0.5. With the child scaled to 0.2 the radius
  // becomes 0.1, so the same ray misses and the top lies at 5 + 0.1.
  ASSERT_TRUE(HitsFromAbove(centre + Vector3(0.4f, 0.0f, 0.0f), hit));
  EXPECT_EQ(hit.collider, &sphere);
  EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_EQ(hit.gameObject, &child);
  child.transform().SetLocalScale(Vector3(0.2f));  // a grenade's collider after its burst
  EXPECT_FALSE(HitsFromAbove(centre + Vector3(0.4f, 0.0f, 0.0f), hit));
  EXPECT_TRUE(HitsFromAbove(centre, hit));
  EXPECT_NEAR(hit.point.y, 5.1f, 1e-4f);
}

TEST_F(CollidersTest, StaticColliderFollowsItsTransform) {
  SceneObject& model = Object("model", Vector3(0.0f));
  SceneObject& voxel = Object("voxel", Vector3(0.0f), &model.transform());
  AddBox(voxel);
  RaycastHit hit;
  EXPECT_TRUE(HitsFromAbove(Vector3(0.0f), hit));
  // No Steps() call anywhere in this test: a moved static collider has to be found at its new
  // place by the very next query.
  voxel.transform().SetPosition(Vector3(5.0f, 0.0f, 0.0f));
  EXPECT_FALSE(HitsFromAbove(Vector3(0.0f), hit));
  EXPECT_TRUE(HitsFromAbove(Vector3(5.0f, 0.0f, 0.0f), hit));
  // Turning the parent carries the child round.
  model.transform().SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
  EXPECT_FALSE(HitsFromAbove(Vector3(5.0f, 0.0f, 0.0f), hit));
  // A quarter turn about y takes the child's offset from +x to -z, that is from (5, 0, 0) to (0,
  // 0, -5).
  ASSERT_TRUE(HitsFromAbove(Vector3(0.0f, 0.0f, -5.0f), hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-5f);
  // Size and centre changes apply at the next query.
  voxel.GetComponent<BoxCollider>()->SetSize(Vector3(1.0f, 3.0f, 1.0f));
  ASSERT_TRUE(HitsFromAbove(Vector3(0.0f, 0.0f, -5.0f), hit));
  // Height 3 around a centre at 0 puts the top at 1.5; raising the centre by 1 below makes it 2.5.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-5f);
  voxel.GetComponent<BoxCollider>()->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
  ASSERT_TRUE(HitsFromAbove(Vector3(0.0f, 0.0f, -5.0f), hit));
  EXPECT_NEAR(hit.point.y, 2.5f, 1e-5f);
  voxel.transform().SetLocalScale(Vector3(2.0f));
  ASSERT_TRUE(HitsFromAbove(Vector3(0.0f, 0.0f, -5.0f), hit));
  // Scale acts on the centre offset as well as on the size: 2 * (1 + 1.5) = 5.
  EXPECT_NEAR(hit.point.y, 5.0f, 1e-4f);
}

TEST_F(CollidersTest, WorldBoundsAndClosestPoint) {
  SceneObject& turned = Object("turned", Vector3(1.0f, 2.0f, 3.0f));
  turned.transform().SetEulerAngles(Vector3(0.0f, 45.0f, 0.0f));
  BoxCollider& box = AddBox(turned, Vector3(2.0f, 1.0f, 2.0f));
  Bounds b = box.bounds();
  // The bounds are axis-aligned, so a 2 x 2 base turned by 45 degrees reaches half its diagonal,
  // sqrt(2), along x and z. The turn is about y and leaves the half height at 0.5.
  EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
  EXPECT_NEAR(b.extents.z, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(glm::length(b.center - Vector3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);

  SceneObject& stretched = Object("stretched", Vector3(0.0f));
  stretched.transform().SetLocalScale(Vector3(1.0f, 3.0f, -2.0f));
  SphereCollider& sphere = AddSphere(stretched, 0.5f, Vector3(0.0f, 1.0f, 0.0f));
  b = sphere.bounds();
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-5f);  // the largest scale component, sign ignored
  // The centre is scaled axis by axis, unlike the radius: 1 * 3 = 3.
  EXPECT_NEAR(b.center.y, 3.0f, 1e-5f);

  // A point outside is brought to the surface, here the top face at 2 + 0.5; a point inside comes
  // back unchanged. For the sphere below, the top is 3 + 1.5 = 4.5.
  EXPECT_NEAR(glm::length(box.ClosestPoint(Vector3(1.0f, 10.0f, 3.0f)) - Vector3(1.0f, 2.5f, 3.0f)), 0.0f, 1e-5f);
  Vector3 inside(1.1f, 2.1f, 3.1f);
  EXPECT_EQ(box.ClosestPoint(inside), inside);
  EXPECT_NEAR(glm::length(sphere.ClosestPoint(Vector3(0.0f, 10.0f, 0.0f)) - Vector3(0.0f, 4.5f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(CollidersTest, TurningTheGroundIntoATriggerLetsBodiesThrough) {
  SceneObject& ground = Ground();
  SceneObject& ball = FallingBall(Vector3(0.0f, 1.0f, 0.0f));
  Steps(60);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  // The ball is already resting here, so the switch has to end a standing contact, not just
  // prevent a new one.
  ground.GetComponent<BoxCollider>()->SetTrigger(true);
  Steps(60);
  EXPECT_LT(ball.transform().position().y, -1.0f);
  RaycastHit hit;
  EXPECT_TRUE(HitsFromAbove(Vector3(5.0f, 0.0f, 5.0f), hit));  // queries still see triggers by default
  world.queriesHitTriggers = false;
  EXPECT_FALSE(HitsFromAbove(Vector3(5.0f, 0.0f, 5.0f), hit));
}

}  // namespace
}  // namespace engine::testing
