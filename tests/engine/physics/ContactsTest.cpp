// OnCollisionEnter / OnTriggerEnter: once per pair begin, to both sides,
// with contact points, and only between colliders that can report.
#include "tests/engine/physics/ContactListener.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

class ContactsTest : public PhysicsFixture {};

TEST_F(ContactsTest, CollisionIsReportedOnceToBothSides) {
  SceneObject& ground = Ground();
  auto& groundHears = ground.AddComponent<ContactListener>();
  SceneObject& ball = FallingBall(Vector3(0.0f, 2.5f, 0.0f));
  auto& ballHears = ball.AddComponent<ContactListener>();
  // The ball has radius 0.5 and starts at 2.5, so it drops 2 units and then lies still. The long
  // rest must add no second report.
  Steps(150);
  ASSERT_EQ(ballHears.collisions.size(), 1u);
  ASSERT_EQ(groundHears.collisions.size(), 1u);

  const Collision& seenByBall = ballHears.collisions[0];
  EXPECT_EQ(seenByBall.collider, ground.GetComponent<BoxCollider>());
  EXPECT_EQ(seenByBall.gameObject, &ground);
  // The ground has a collider but no body, so the ball's side sees a null rigidbody.
  EXPECT_EQ(seenByBall.rigidbody, nullptr);
  ASSERT_GE(seenByBall.contactCount(), 1);
  const ContactPoint& p = seenByBall.GetContact(0);
  EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
  EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
  EXPECT_EQ(p.thisCollider, ball.GetComponent<SphereCollider>());
  EXPECT_EQ(p.otherCollider, ground.GetComponent<BoxCollider>());
  // Falling 2 units: about sqrt(2 g h) = 6.26 downwards at impact.
  EXPECT_NEAR(seenByBall.relativeVelocity.y, -6.26f, 0.25f);

  const Collision& seenByGround = groundHears.collisions[0];
  EXPECT_EQ(seenByGround.collider, ball.GetComponent<SphereCollider>());
  EXPECT_EQ(seenByGround.rigidbody, ball.GetComponent<Rigidbody>());
  // Each side gets its own view of the one contact: the normal, the this/other colliders and the
  // sign of the relative velocity are all swapped. The velocity is the hearer's own minus the
  // other's, so the still ground reads 0 - (-6.26).
  EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(seenByGround.GetContact(0).thisCollider, ground.GetComponent<BoxCollider>());
  EXPECT_NEAR(seenByGround.relativeVelocity.y, 6.26f, 0.25f);
}

TEST_F(ContactsTest, APairThatPartsOrIsSwitchedOffReportsAgain) {
  Ground();
  SceneObject& ball = FallingBall(Vector3(0.0f, 1.0f, 0.0f));
  auto& hears = ball.AddComponent<ContactListener>();
  Steps(60);
  ASSERT_EQ(hears.collisions.size(), 1u);
  // Lifted from its rest at 0.5 to 1.5, the ball clears the ground by 1 and lands again, which
  // begins the pair a second time.
  ball.transform().SetPosition(Vector3(0.0f, 1.5f, 0.0f));
  Steps(60);
  EXPECT_EQ(hears.collisions.size(), 2u);
  SphereCollider& sphere = *ball.GetComponent<SphereCollider>();
  sphere.SetEnabled(false);
  sphere.SetEnabled(true);  // off and on between two steps
  // The ball has not moved, so the third report comes from the switching alone. One step has to be
  // enough, and the 30 that follow must stay silent.
  Steps(1);
  EXPECT_EQ(hears.collisions.size(), 3u);
  Steps(30);
  EXPECT_EQ(hears.collisions.size(), 3u);
}

TEST_F(ContactsTest, TriggerIsEnteredOnceAndDoesNotCollide) {
  SceneObject& zone = Object("kill zone", Vector3(0.0f, 0.0f, 0.0f));
  AddBox(zone, Vector3(4.0f, 1.0f, 4.0f)).SetTrigger(true);
  auto& zoneHears = zone.AddComponent<ContactListener>();
  SceneObject& ball = FallingBall(Vector3(0.0f, 2.0f, 0.0f));
  auto& ballHears = ball.AddComponent<ContactListener>();
  Steps(60);
  // The zone ends at -0.5, so a ball below -2 has passed right through it. It entered and left
  // within the run, and still each side holds one entry.
  EXPECT_LT(ball.transform().position().y, -2.0f);  // fell through
  ASSERT_EQ(zoneHears.triggers.size(), 1u);
  EXPECT_EQ(zoneHears.triggers[0], ball.GetComponent<SphereCollider>());
  ASSERT_EQ(ballHears.triggers.size(), 1u);
  EXPECT_EQ(ballHears.triggers[0], zone.GetComponent<BoxCollider>());
  EXPECT_TRUE(zoneHears.collisions.empty());
  EXPECT_TRUE(ballHears.collisions.empty());
}

TEST_F(ContactsTest, ColliderPairsThatCannotReport) {
  // Static and kinematic colliders do not meet; a trigger needs a body on one side.
  struct Case {
    const char* name;
    bool firstKinematic, firstTrigger, secondTrigger;
    // Counted over both listeners, so one trigger pair that reports makes 2.
    int expectedEvents;
  };
  const Case cases[] = {
      {"static trigger, static collider", false, true, false, 0},
      {"kinematic collider, static collider", true, false, false, 0},
      {"kinematic trigger, static collider", true, true, false, 2},
      {"kinematic collider, static trigger", true, false, true, 2},
  };
  for (const Case& c : cases) {
    // The boxes are 1 wide and 0.5 apart, so they overlap from the start and nothing has to move
    // for a pair to be possible.
    SceneObject& first = Object("first", Vector3(0.0f));
    AddBox(first).SetTrigger(c.firstTrigger);
    if (c.firstKinematic) first.AddComponent<Rigidbody>().SetKinematic(true);
    auto& a = first.AddComponent<ContactListener>();
    SceneObject& second = Object("second", Vector3(0.5f, 0.0f, 0.0f));
    AddBox(second).SetTrigger(c.secondTrigger);
    auto& b = second.AddComponent<ContactListener>();
    Steps(3);
    // Collisions and triggers are added together so that a case expecting 0 fails on either kind.
    int events = static_cast<int>(a.collisions.size() + a.triggers.size() + b.collisions.size() + b.triggers.size());
    EXPECT_EQ(events, c.expectedEvents) << c.name;
    // Every case uses the same spot; boxes left behind would overlap those of the next case and
    // add to its count.
    scene.DestroyImmediate(first);
    scene.DestroyImmediate(second);
  }
}

TEST_F(ContactsTest, ChildColliderReportsToItselfAndToItsBodysObject) {
  SceneObject& ground = Ground();
  SceneObject& root = Object("projectile", Vector3(0.0f, 2.0f, 0.0f));
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  auto& rootHears = root.AddComponent<ContactListener>();
  SceneObject& child = Object("colider", Vector3(0.0f), &root.transform());
  SphereCollider& sphere = AddSphere(child, 0.25f);
  auto& childHears = child.AddComponent<ContactListener>();
  auto& groundHears = ground.AddComponent<ContactListener>();
  Steps(80);
  ASSERT_EQ(rootHears.collisions.size(), 1u);
  ASSERT_EQ(childHears.collisions.size(), 1u);
  // The root has no collider of its own, so what it hears comes through the child; thisCollider
  // tells it which of its colliders was hit.
  EXPECT_EQ(rootHears.collisions[0].GetContact(0).thisCollider, &sphere);
  ASSERT_EQ(groundHears.collisions.size(), 1u);
  EXPECT_EQ(groundHears.collisions[0].rigidbody, &rb);
  // For a compound these two differ: gameObject is the one carrying the collider, while rigidbody
  // belongs to the root above it.
  EXPECT_EQ(groundHears.collisions[0].gameObject, &child);
}

TEST_F(ContactsTest, ColliderSwitchedOffByAnEarlierEventMissesLaterOnes) {
  // A grenade's trigger bursts on the first voxel it touches and is switched
  // off there; the other voxel touched in the same step hears nothing, the
  // first hears its side of the pair.
  SceneObject& grenade = Object("grenade", Vector3(0.0f, 1.0f, 0.0f));
  SceneObject& trigger = Object("trigger", Vector3(0.0f), &grenade.transform());
  AddSphere(trigger, 0.6f).SetTrigger(true);
  grenade.AddComponent<Rigidbody>().SetUseGravity(false);
  auto& grenadeHears = grenade.AddComponent<ContactListener>();
  // This switches off the child with the collider, not the grenade that listens. The listener
  // stays live, so a missing second event is due to the collider alone.
  grenadeHears.onTrigger = [&](Collider&) { trigger.SetActive(false); };
  SceneObject* voxels[2];
  ContactListener* voxelHears[2];
  for (int i = 0; i < 2; ++i) {
    // The near faces lie 0.4 from the trigger's centre, inside its radius of 0.6, so both voxels
    // are touched in the same step.
    voxels[i] = &Object("voxel", Vector3(i == 0 ? -0.5f : 0.5f, 1.0f, 0.0f));
    AddBox(*voxels[i], Vector3(0.2f));
    voxelHears[i] = &voxels[i]->AddComponent<ContactListener>();
  }
  Steps(2);
  EXPECT_EQ(grenadeHears.triggers.size(), 1u);
  // The sum leaves open which voxel is handled first; the test depends only on one hearing and the
  // other not.
  EXPECT_EQ(voxelHears[0]->triggers.size() + voxelHears[1]->triggers.size(), 1u);
}

TEST_F(ContactsTest, AColliderSwitchedOnAroundAStillBodyTouchesIt) {
  // The body does not move, so only the new collider can make the pair.
  SceneObject& ball = FallingBall(Vector3(0.0f, 2.0f, 0.0f));
  ball.GetComponent<Rigidbody>()->SetUseGravity(false);
  auto& hears = ball.AddComponent<ContactListener>();
  // The near face is at z = 0.6 - 0.5 = 0.1, well inside the ball's radius of 0.5, so the overlap
  // exists as soon as the box is on.
  SceneObject& wall = Object("wall", Vector3(0.0f, 2.0f, 0.6f));
  BoxCollider& box = AddBox(wall);
  box.SetEnabled(false);
  Steps(5);
  ASSERT_TRUE(hears.collisions.empty());
  box.SetEnabled(true);
  Steps(2);
  ASSERT_EQ(hears.collisions.size(), 1u);
  EXPECT_EQ(hears.collisions[0].collider, &box);
}

TEST_F(ContactsTest, OnlyLiveComponentsHear) {
  Ground();
  SceneObject& ball = FallingBall(Vector3(0.0f, 1.0f, 0.0f));
  auto& off = ball.AddComponent<ContactListener>();
  // Both listeners sit on the same object, so the only difference between them is the enabled
  // flag.
  off.SetEnabled(false);
  auto& on = ball.AddComponent<ContactListener>();
  Steps(60);
  EXPECT_TRUE(off.collisions.empty());
  EXPECT_EQ(on.collisions.size(), 1u);
}

TEST_F(ContactsTest, CallbacksMayChangeTheWorld) {
  // An explosion in a contact callback: queries, switching colliders off and
  // adding bodies all happen inside the dispatch.
  Ground();
  std::vector<SceneObject*> voxels;
  for (int i = 0; i < 10; ++i) {
    // Spacing equals size, so the voxels form a closed row from x = -1 to 0.8 with its top at 0.2.
    // The ball comes down on the one at x = 0.
    SceneObject& v = Object("voxel", Vector3(-1.0f + 0.2f * i, 0.1f, 0.0f));
    AddBox(v, Vector3(0.2f));
    voxels.push_back(&v);
  }
  SceneObject& ball = FallingBall(Vector3(0.0f, 1.5f, 0.0f), 0.2f);
  auto& hears = ball.AddComponent<ContactListener>();
  std::vector<Collider*> caught;
  hears.onCollision = [&](const Collision& c) {
    // The contact is near (0, 0.2, 0), so the radius of 0.5 reaches the five voxels centred from
    // -0.4 to 0.4, enough for the count of more than 3 below. The ground and the ball can be
    // caught too, hence the name check in the loop.
    world.OverlapSphere(c.GetContact(0).point, 0.5f, caught, kAllLayers);
    for (Collider* col : caught) {
      if (col->gameObject().name != "voxel" || col->attachedRigidbody()) continue;
      // Adding the body turns a static voxel into a moving one while contacts are still being
      // handed out; the body check above keeps a voxel from getting a second one.
      col->gameObject().AddComponent<Rigidbody>().AddForce(Vector3(0.0f, 3.0f, 0.0f), ForceMode::VelocityChange);
    }
    // With its collider off the ball makes no more contacts, which is why exactly one collision is
    // expected.
    ball.GetComponent<SphereCollider>()->SetEnabled(false);
  };
  Steps(60);
  ASSERT_EQ(hears.collisions.size(), 1u);
  EXPECT_GT(world.Stats().simulatedBodies, 3);
  EXPECT_LT(ball.transform().position().y, -1.0f);  // falls through once its collider is off
}

}  // namespace
}  // namespace engine::testing
