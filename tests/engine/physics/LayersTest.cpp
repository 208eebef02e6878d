// Named layers and the collision matrix, including changes while pairs touch.
#include "tests/engine/physics/ContactListener.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

constexpr int kStatic = 8;
constexpr int kProjectile = 9;
constexpr int kDynamic = 10;

class LayersTest : public PhysicsFixture {
 protected:
  // Names alone change no collision rule; a test that needs an ignored pair sets it itself.
  void SetUp() override {
    world.SetLayerName(kStatic, "Static");
    world.SetLayerName(kProjectile, "Projectile");
    world.SetLayerName(kDynamic, "Dynamic");
  }
};

TEST_F(LayersTest, NamesAndMasks) {
  EXPECT_EQ(world.NameToLayer("Default"), 0);
  // A layer without a name of its own answers to "Layer" and its number, and loses that once it is
  // named.
  EXPECT_EQ(world.NameToLayer("Layer 7"), 7);
  EXPECT_EQ(world.NameToLayer("Static"), kStatic);
  EXPECT_EQ(world.NameToLayer("Layer 8"), -1);  // renamed
  EXPECT_EQ(world.NameToLayer("Nope"), -1);
  EXPECT_EQ(world.NameToLayer(""), -1);
  EXPECT_EQ(world.LayerToName(kDynamic), "Dynamic");
  // Layers are the bits of a 32-bit mask, 0 to 31, so 32 is the first number out of range.
  EXPECT_EQ(world.LayerToName(32), "");
  // An unknown name adds no bit: 256 + 1024 = 1280 from the two known ones.
  EXPECT_EQ(world.GetMask({"Static", "Dynamic", "Nope"}), (1u << kStatic) | (1u << kDynamic));
}

TEST_F(LayersTest, MatrixIsSymmetric) {
  EXPECT_FALSE(world.GetIgnoreLayerCollision(kStatic, kProjectile));
  world.IgnoreLayerCollision(kStatic, kProjectile);
  EXPECT_TRUE(world.GetIgnoreLayerCollision(kStatic, kProjectile));
  EXPECT_TRUE(world.GetIgnoreLayerCollision(kProjectile, kStatic));
  EXPECT_FALSE(world.GetIgnoreLayerCollision(kStatic, kDynamic));
  // The mask has a bit for each layer this one collides with, so ignoring a layer clears its bit.
  EXPECT_EQ(world.GetLayerCollisionMask(kProjectile) & (1u << kStatic), 0u);
  // Lifted with the arguments the other way round, to show that either order reaches the same
  // entry.
  world.IgnoreLayerCollision(kProjectile, kStatic, false);
  EXPECT_FALSE(world.GetIgnoreLayerCollision(kStatic, kProjectile));
}

TEST_F(LayersTest, IgnoredPairPassesThrough) {
  world.IgnoreLayerCollision(kStatic, kProjectile);
  Ground(kStatic);
  SceneObject& through = FallingBall(Vector3(-2.0f, 1.0f, 0.0f), 0.5f, kProjectile);
  // The ball that should land is on another layer, so it proves the ground is solid and only the
  // ignored pair is let through.
  SceneObject& rests = FallingBall(Vector3(2.0f, 1.0f, 0.0f), 0.5f, kDynamic);
  Steps(80);
  EXPECT_LT(through.transform().position().y, -1.5f);
  EXPECT_NEAR(rests.transform().position().y, 0.5f, 0.02f);
}

TEST_F(LayersTest, IgnoringATouchingPairDropsItAtOnce) {
  Ground(kStatic);
  SceneObject& ball = FallingBall(Vector3(0.0f, 0.6f, 0.0f), 0.5f, kProjectile);
  Steps(40);
  ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  // The pair is already in contact here. Filtering new pairs only would leave the ball lying on
  // the ground.
  world.IgnoreLayerCollision(kStatic, kProjectile);
  Steps(40);
  EXPECT_LT(ball.transform().position().y, -1.0f);
}

// A still body inside a voxel on a layer it ignores: nothing moves, so only
// the change of rule itself can bring the pair about.
class StillOverlapTest : public LayersTest {
 protected:
  SceneObject* voxel = nullptr;
  SceneObject* body = nullptr;
  ContactListener* hears = nullptr;

  void SetUp() override {
    LayersTest::SetUp();
    // The rule must stand before the objects exist, or the first steps would make the contact that
    // the tests wait for.
    world.IgnoreLayerCollision(kStatic, kProjectile);
    voxel = &Object("voxel", Vector3(0.0f));
    voxel->SetLayer(kStatic);
    AddBox(*voxel);
    // The voxel's top is at 0.5 and the ball's lowest point at 0.6 - 0.3 = 0.3, so they overlap by
    // 0.2 without ever moving.
    body = &FallingBall(Vector3(0.0f, 0.6f, 0.0f), 0.3f, kProjectile);
    body->GetComponent<Rigidbody>()->SetUseGravity(false);
    hears = &body->AddComponent<ContactListener>();
    Steps(5);
    ASSERT_TRUE(hears->collisions.empty());
  }
};

TEST_F(StillOverlapTest, CollidingAgainMakesTheContact) {
  world.IgnoreLayerCollision(kStatic, kProjectile, false);
  Steps(1);
  ASSERT_EQ(hears->collisions.size(), 1u);
  EXPECT_EQ(hears->collisions[0].gameObject, voxel);
  Steps(10);
  // The contact must also act: the solver lifts the ball out of the voxel.
  EXPECT_GT(body->transform().position().y, 0.6f);  // pushed out
}

TEST_F(StillOverlapTest, MovingTheBodyToACollidingLayerMakesTheContact) {
  // Only the Static and Projectile pair is ignored, so either object leaving its layer is enough.
  // This test moves the body, the next one the static collider.
  body->SetLayer(kDynamic);
  Steps(1);
  EXPECT_EQ(hears->collisions.size(), 1u);
}

TEST_F(StillOverlapTest, MovingTheStaticColliderToACollidingLayerMakesTheContact) {
  voxel->SetLayer(kDynamic);
  Steps(1);
  EXPECT_EQ(hears->collisions.size(), 1u);
}

TEST_F(StillOverlapTest, AColliderThatStopsIgnoringALayerMakesTheContact) {
  world.IgnoreLayerCollision(kStatic, kProjectile, false);
  // The collider's own mask takes over from the matrix. Both calls come before the next step; a
  // step in between would already make the contact.
  voxel->GetComponent<BoxCollider>()->SetIgnoredLayers(1u << kProjectile);
  Steps(3);
  EXPECT_TRUE(hears->collisions.empty());
  // The call replaces the whole mask, so 0 lifts everything the collider ignored.
  voxel->GetComponent<BoxCollider>()->SetIgnoredLayers(0);
  Steps(1);
  EXPECT_EQ(hears->collisions.size(), 1u);
}

TEST_F(LayersTest, AColliderIgnoresLayersOfItsOwnWhileItsNeighboursDoNot) {
  // Two grounds on one layer, one of which lets Projectile bodies through;
  // the other layers still land on it, and queries still see it.
  SceneObject& left = Object("left", Vector3(-3.0f, -0.5f, 0.0f));
  left.SetLayer(kStatic);
  AddBox(left, Vector3(4.0f, 1.0f, 4.0f)).SetIgnoredLayers(1u << kProjectile);
  SceneObject& right = Object("right", Vector3(3.0f, -0.5f, 0.0f));
  right.SetLayer(kStatic);
  AddBox(right, Vector3(4.0f, 1.0f, 4.0f));
  SceneObject& through = FallingBall(Vector3(-3.0f, 1.0f, 0.0f), 0.5f, kProjectile);
  // This ball shares the left ground with the one that falls through. They are about 1.41 apart
  // with radii of 0.5, so they do not disturb each other.
  SceneObject& rests = FallingBall(Vector3(-2.0f, 1.0f, 1.0f), 0.5f, kDynamic);
  SceneObject& beside = FallingBall(Vector3(3.0f, 1.0f, 0.0f), 0.5f, kProjectile);
  // A body's own collider can ignore a layer too: this one falls through both grounds.
  SceneObject& ghost = FallingBall(Vector3(3.0f, 1.0f, 1.5f), 0.4f, kDynamic);
  // Here the moving side does the ignoring, and the right ground itself ignores nothing: one
  // side's mask is enough to drop the pair.
  ghost.GetComponent<SphereCollider>()->SetIgnoredLayers(1u << kStatic);
  Steps(80);
  EXPECT_LT(through.transform().position().y, -1.5f);
  EXPECT_NEAR(rests.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(beside.transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(ghost.transform().position().y, -1.5f);
  RaycastHit hit;
  // The mask asks for Static only. What a collider ignores concerns contacts, so the left ground
  // is still found.
  EXPECT_TRUE(world.Raycast(Vector3(-4.0f, 5.0f, -1.5f), Vector3(0, -1, 0), 10.0f, hit, 1u << kStatic));
  EXPECT_EQ(&hit.collider->gameObject(), &left);
}

TEST_F(LayersTest, ChangingAnObjectsLayerAppliesToItsColliders) {
  world.IgnoreLayerCollision(kStatic, kProjectile);
  Ground(kStatic);
  SceneObject& ball = FallingBall(Vector3(0.0f, 0.6f, 0.0f), 0.5f, kDynamic);
  Steps(40);
  ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  ball.SetLayer(kProjectile);
  // Kept short on purpose: 8 steps sink the ball by roughly 0.13, shallow enough to be pushed back
  // up once the layers collide again.
  Steps(8);
  EXPECT_LT(ball.transform().position().y, 0.4f);
  ball.SetLayer(kDynamic);  // back while sunk in: the pair is made again
  Steps(40);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);

  // A static collider's layer counts too.
  SceneObject& wall = Object("wall", Vector3(0.0f, 5.0f, 0.0f));
  AddBox(wall);
  RaycastHit hit;
  EXPECT_TRUE(world.Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), 20.0f, hit, 1u << 0));
  EXPECT_EQ(hit.gameObject, &wall);
  wall.SetLayer(kStatic);
  // No step since the layer changed, so the query itself has to see the new layer.
  EXPECT_FALSE(world.Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), 20.0f, hit, 1u << 0));
  EXPECT_TRUE(world.Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), 20.0f, hit, 1u << kStatic));
  EXPECT_EQ(hit.gameObject, &wall);
}

TEST_F(LayersTest, ChildrenOfOneBodyUseTheirOwnLayers) {
  world.IgnoreLayerCollision(kStatic, kProjectile);
  Ground(kStatic);
  SceneObject& root = Object("body", Vector3(0.0f, 3.0f, 0.0f));
  root.SetLayer(kDynamic);
  SceneObject& passes = Object("passes", Vector3(0.0f), &root.transform());
  passes.transform().SetLocalPosition(Vector3(0.0f, -1.0f, 0.0f));
  // The child's layer differs from the root's although both belong to one body, so filtering must
  // go by collider and not by body.
  passes.SetLayer(kProjectile);
  AddSphere(passes, 0.5f);
  AddBox(root);
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  rb.SetAngularDrag(50.0f);
  Steps(150);
  // The lower sphere goes through the ground; the box on top stops the body.
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace engine::testing
