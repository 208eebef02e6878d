// Ray casts, sphere casts and sphere overlaps against exact shapes, with
// layer masks and trigger handling.
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

constexpr Vector3 kForward(0.0f, 0.0f, 1.0f);

// Lets one tolerance cover all three components of a point or normal.
float Distance(const Vector3& a, const Vector3& b) {
  return glm::length(a - b);
}

class QueriesTest : public PhysicsFixture {};

TEST_F(QueriesTest, RaycastReportsTheNearestHit) {
  SceneObject& near = Object("near", Vector3(0.0f, 0.0f, 5.0f));
  near.SetLayer(3);
  BoxCollider& nearBox = AddBox(near);
  SceneObject& far = Object("far", Vector3(0.0f, 0.0f, 10.0f));
  AddSphere(far, 1.0f);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vector3(0.0f), kForward, 100.0f, hit));
  EXPECT_EQ(hit.collider, &nearBox);
  EXPECT_EQ(hit.gameObject, &near);
  // The box has no Rigidbody, so the hit names none.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  EXPECT_NEAR(Distance(hit.point, Vector3(0.0f, 0.0f, 4.5f)), 0.0f, 1e-5f);
  EXPECT_NEAR(Distance(hit.normal, Vector3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-5f);

  // The mask leaves out layer 3 and with it the nearer box. The distance is 9 in world units, not
  // 3, so the direction is normalised first.
  ASSERT_TRUE(world.Raycast(Vector3(0.0f), kForward * 3.0f, 100.0f, hit, ~LayerBit(3)));  // direction need not be unit
  EXPECT_EQ(hit.gameObject, &far);
  EXPECT_NEAR(hit.distance, 9.0f, 1e-5f);
  // The near face lies at 4.5, just beyond this reach.
  EXPECT_FALSE(world.Raycast(Vector3(0.0f), kForward, 4.4f, hit));
  EXPECT_FALSE(world.Raycast(Vector3(0.0f), -kForward, 100.0f, hit));
  // A zero direction counts as a miss, not an error.
  EXPECT_FALSE(world.Raycast(Vector3(0.0f), Vector3(0.0f), 100.0f, hit));
  EXPECT_TRUE(world.Raycast(Ray(Vector3(0.0f), kForward), std::numeric_limits<float>::infinity(), hit));
}

TEST_F(QueriesTest, RayAlongTheSeamOfTwoTouchingVoxelsHitsOne) {
  // Pairs of 0.1-unit voxels at many offsets; a ray straight along the face
  // they share must hit one of them whatever the rounding of the centres.
  int misses = 0;
  for (int k = 0; k < 200; ++k) {
    const float left = -1.0f + 0.0137f * static_cast<float>(k);
    const float right = left + 0.1f;
    const float z = 2.0f + static_cast<float>(k);
    AddBox(Object("left", Vector3(left, 0.3f, z)), Vector3(0.1f));
    AddBox(Object("right", Vector3(right, 0.3f, z)), Vector3(0.1f));
    RaycastHit hit;
    // The ray meets the pair's front faces after 0.95, within its length of 1. From k = 1 on it
    // starts inside the right voxel of the previous pair, which does not count as a hit, so the
    // current pair has to provide one.
    const Vector3 origin(left + 0.05f, 0.3f, z - 1.0f);
    if (!world.Raycast(origin, kForward, 1.0f, hit)) misses++;
  }
  EXPECT_EQ(misses, 0);
}

TEST_F(QueriesTest, RayStartingInsideAColliderIgnoresIt) {
  AddBox(Object("around", Vector3(0.0f)), Vector3(2.0f));
  SceneObject& ahead = Object("ahead", Vector3(0.0f, 0.0f, 4.0f));
  AddBox(ahead);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vector3(0.0f), kForward, 10.0f, hit));
  EXPECT_EQ(hit.gameObject, &ahead);
  std::vector<RaycastHit> hits;
  // From outside, the same two boxes both count; only the starting point made the first one
  // invisible.
  EXPECT_EQ(world.RaycastAll(Vector3(0.0f, 0.0f, -5.0f), kForward, 20.0f, hits), 2);
}

TEST_F(QueriesTest, RaycastAllIsSortedByDistance) {
  // Created out of order, so the sorted result cannot come from creation order.
  for (int i : {7, 2, 5}) AddSphere(Object("s", Vector3(0.0f, 0.0f, static_cast<float>(i))), 0.5f);
  // Starts with three old entries: if the query appended, hits[0] would be one of these.
  std::vector<RaycastHit> hits(3);
  ASSERT_EQ(world.RaycastAll(Vector3(0.0f), kForward, 100.0f, hits), 3);
  EXPECT_NEAR(hits[0].distance, 1.5f, 1e-5f);
  EXPECT_NEAR(hits[1].distance, 4.5f, 1e-5f);
  EXPECT_NEAR(hits[2].distance, 6.5f, 1e-5f);
  // Only the sphere at 2, whose surface is at 1.5, lies within reach.
  EXPECT_EQ(world.RaycastAll(Vector3(0.0f), kForward, 3.0f, hits), 1);
}

TEST_F(QueriesTest, TriggersFollowTheQuerySetting) {
  SceneObject& zone = Object("zone", Vector3(0.0f, 0.0f, 3.0f));
  AddBox(zone).SetTrigger(true);
  // Stands behind the zone, so the ray hits something in each case and only the object hit tells
  // whether the trigger counted.
  AddBox(Object("wall", Vector3(0.0f, 0.0f, 8.0f)));
  struct Case {
    bool global;
    QueryTriggerInteraction query;
    bool hitsZone;
  };
  // UseGlobal follows the world's flag; Ignore and Collide override it, each tried against the
  // opposite flag.
  const Case cases[] = {
      {true, QueryTriggerInteraction::UseGlobal, true},
      {false, QueryTriggerInteraction::UseGlobal, false},
      {true, QueryTriggerInteraction::Ignore, false},
      {false, QueryTriggerInteraction::Collide, true},
  };
  for (const Case& c : cases) {
    world.queriesHitTriggers = c.global;
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vector3(0.0f), kForward, 20.0f, hit, kAllLayers, c.query));
    EXPECT_EQ(hit.gameObject == &zone, c.hitsZone);
    std::vector<Collider*> found;
    EXPECT_EQ(world.OverlapSphere(Vector3(0.0f, 0.0f, 3.0f), 0.1f, found, kAllLayers, c.query), c.hitsZone ? 1 : 0);
  }
}

TEST_F(QueriesTest, RaycastMeetsTurnedBoxesAndBodies) {
  SceneObject& turned = Object("turned", Vector3(0.0f, 0.0f, 5.0f));
  turned.transform().SetEulerAngles(Vector3(0.0f, 45.0f, 0.0f));
  AddBox(turned);
  RaycastHit hit;
  ASSERT_TRUE(world.Raycast(Vector3(0.0f), kForward, 10.0f, hit));
  // The edge is half a diagonal from the centre, sqrt(0.5) or about 0.707, so the distance is
  // about 4.293; an unturned box would give 4.5.
  EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(0.5f), 1e-5f);  // meets the edge first
  SceneObject& falling = FallingBall(Vector3(3.0f, 10.0f, 0.0f));
  Steps(30);
  Vector3 at = falling.transform().position();
  // Aimed from the body's current place, so it fails if queries still see the ball where it
  // started.
  ASSERT_TRUE(world.Raycast(at + Vector3(0.0f, 5.0f, 0.0f), Vector3(0, -1, 0), 10.0f, hit));
  EXPECT_EQ(hit.gameObject, &falling);
  EXPECT_NEAR(hit.point.y, at.y + 0.5f, 1e-4f);
}

TEST_F(QueriesTest, SphereCastAgainstFacesEdgesAndCorners) {
  // A box of half size 1 at the origin; a sphere of radius 0.5 swept along +z from z = -5.
  AddBox(Object("box", Vector3(0.0f)), Vector3(2.0f));
  struct Case {
    const char* name;
    float x, y;
    bool hits;
    float distance;
    Vector3 point;
  };
  // Past an edge or corner the sphere touches later, by Pythagoras: x = 1.2 is 0.2 beyond the
  // edge, so the centre stops sqrt(0.25 - 0.04), about 0.458, before the face plane, at distance
  // 3.542. At the corner both offsets count, 0.04 + 0.04 = 0.08. In the corner miss each offset of
  // 0.4 is below the radius, but together they make 0.566, so testing the axes one by one would
  // wrongly report a hit.
  const Case cases[] = {
      {"face", 0.3f, -0.2f, true, 3.5f, {0.3f, -0.2f, -1.0f}},
      {"edge", 1.2f, 0.0f, true, 5.0f - 1.0f - std::sqrt(0.25f - 0.04f), {1.0f, 0.0f, -1.0f}},
      {"corner", 1.2f, 1.2f, true, 5.0f - 1.0f - std::sqrt(0.25f - 0.08f), {1.0f, 1.0f, -1.0f}},
      {"grazing miss", 1.6f, 0.0f, false, 0.0f, {}},
      {"corner miss", 1.4f, 1.4f, false, 0.0f, {}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = world.SphereCast(Vector3(c.x, c.y, -5.0f), 0.5f, kForward, hit, 20.0f);
    ASSERT_EQ(got, c.hits) << c.name;
    // Misses have no distance or point to compare.
    if (!got) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    EXPECT_NEAR(Distance(hit.point, c.point), 0.0f, 1e-4f) << c.name;
    // The normal points from the contact to the sphere's centre at impact, so at edges and corners
    // it is slanted and not a face normal.
    Vector3 centre = Vector3(c.x, c.y, -5.0f) + kForward * hit.distance;
    EXPECT_NEAR(Distance(hit.normal, glm::normalize(centre - hit.point)), 0.0f, 1e-4f) << c.name;
  }
  RaycastHit hit;
  // The sphere reaches z = -0.7, already past the face at -1.
  EXPECT_FALSE(world.SphereCast(Vector3(0.0f, 0.0f, -1.2f), 0.5f, kForward, hit, 20.0f));  // overlapping at the start
  // Contact needs 3.5.
  EXPECT_FALSE(world.SphereCast(Vector3(0.0f, 0.0f, -5.0f), 0.5f, kForward, hit, 3.4f));   // too short
}

TEST_F(QueriesTest, SphereCastAgainstASphere) {
  SceneObject& s = Object("ball", Vector3(0.0f, 0.0f, 10.0f));
  AddSphere(s, 1.0f);
  RaycastHit hit;
  ASSERT_TRUE(world.SphereCast(Vector3(0.0f), 0.5f, kForward, hit, 20.0f));
  // 10 less both radii, 1 and 0.5; the contact point lies on the target's surface at z = 9.
  EXPECT_NEAR(hit.distance, 8.5f, 1e-5f);
  EXPECT_NEAR(Distance(hit.point, Vector3(0.0f, 0.0f, 9.0f)), 0.0f, 1e-5f);
  EXPECT_FALSE(world.SphereCast(Vector3(0.0f), 0.5f, kForward, hit, 20.0f, ~LayerBit(0)));
}

TEST_F(QueriesTest, OverlapSphereOnAVoxelGrid) {
  // 5 x 5 x 5 voxels of size 0.1 around the origin; x < 0 on layer 3.
  for (int x = -2; x <= 2; ++x)
    for (int y = -2; y <= 2; ++y)
      for (int z = -2; z <= 2; ++z) {
        SceneObject& v = Object("voxel", Vector3(x, y, z) * 0.1f);
        v.SetLayer(x < 0 ? 3 : 0);
        AddBox(v, Vector3(0.1f));
      }
  struct Case {
    float radius;
    int all, withoutLayer3;
  };
  // Faces of the neighbours lie 0.05 away, edges 0.0707, corners 0.0866.
  const Case cases[] = {{0.04f, 1, 1}, {0.06f, 7, 6}, {0.08f, 19, 14}, {0.09f, 27, 18}};
  std::vector<Collider*> found;
  for (const Case& c : cases) {
    EXPECT_EQ(world.OverlapSphere(Vector3(0.0f), c.radius, found), c.all) << c.radius;
    EXPECT_EQ(world.OverlapSphere(Vector3(0.0f), c.radius, found, ~LayerBit(3)), c.withoutLayer3) << c.radius;
    // `found` holds the result of the masked query here, so nothing from the unmasked one may
    // remain in it.
    for (Collider* col : found) EXPECT_NE(col->gameObject().layer(), 3);
  }
  EXPECT_EQ(world.OverlapSphere(Vector3(0.0f), 1.0f, found), 125);
  EXPECT_EQ(world.OverlapSphere(Vector3(5.0f), 1.0f, found), 0);
  // The list held 125 entries before, so a query that finds nothing must still clear it.
  EXPECT_TRUE(found.empty());
}

TEST_F(QueriesTest, OverlapSphereFindsEachChildOfACompound) {
  SceneObject& o = Object("pair", Vector3(0.0f));
  BoxCollider& box = AddBox(o);
  SphereCollider& sphere = AddSphere(o, 0.5f, Vector3(2.0f, 0.0f, 0.0f));
  // The body joins both colliders into one compound, yet queries must still report them
  // separately.
  o.AddComponent<Rigidbody>().SetUseGravity(false);
  std::vector<Collider*> found;
  // Both surfaces, at x = 0.5 and x = 1.5, are 0.5 from the centre and so within the radius of
  // 0.6.
  ASSERT_EQ(world.OverlapSphere(Vector3(1.0f, 0.0f, 0.0f), 0.6f, found), 2);
  EXPECT_NE(std::find(found.begin(), found.end(), &box), found.end());
  EXPECT_NE(std::find(found.begin(), found.end(), &sphere), found.end());
  // Only the sphere's surface at x = 2.5 is in reach, so the box must not come along as part of
  // the same body.
  ASSERT_EQ(world.OverlapSphere(Vector3(2.6f, 0.0f, 0.0f), 0.2f, found), 1);
  EXPECT_EQ(found[0], &sphere);
}

}  // namespace
}  // namespace engine::testing
