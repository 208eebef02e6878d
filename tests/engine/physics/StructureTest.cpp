// Structural static colliders: held in chunks, they must answer queries and
// contacts exactly as the same colliders held one by one, follow their
// colliders in and out, and leave the world when none is left.
#include <algorithm>
#include <vector>

#include "tests/engine/physics/ContactListener.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

constexpr float kVoxel = 0.1f;

class StructureTest : public PhysicsFixture {
 protected:
  // A slab of voxels, each a box and the sphere inside it, as a model stands:
  // `nx` x `ny` x `nz` cells from `corner`, which crosses chunk borders.
  std::vector<SceneObject*> Slab(Runtime& runtime, int nx, int ny, int nz, bool structural,
                                 const Vector3& corner = Vector3(-0.73f, 0.05f, -0.41f)) {
    std::vector<SceneObject*> cells;
    for (int y = 0; y < ny; ++y)
      for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
          SceneObject& o = runtime.scene().CreateObject("voxel");
          o.transform().SetPosition(corner + Vector3(float(x), float(y), float(z)) * kVoxel);
          o.transform().SetLocalScale(Vector3(kVoxel));
          auto& box = o.AddComponent<BoxCollider>();
          box.SetStructural(structural);
          auto& sphere = o.AddComponent<SphereCollider>();
          sphere.SetRadius(0.5f);
          sphere.SetStructural(structural);
          cells.push_back(&o);
        }
    return cells;
  }

  // Which cell each collider a query reports belongs to, and of which kind.
  static std::vector<int> Cells(const std::vector<SceneObject*>& cells, const std::vector<Collider*>& found) {
    std::vector<int> out;
    for (Collider* c : found) {
      const int cell = static_cast<int>(std::find(cells.begin(), cells.end(), &c->gameObject()) - cells.begin());
      out.push_back(cell * 2 + (c->kind() == Collider::Kind::Sphere ? 1 : 0));
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

struct Query {
  Vector3 origin;
  Vector3 direction;
  float radius;  // 0: a ray
};

// The same queries against a slab held in chunks and one held collider by
// collider find the same colliders at the same distances.
TEST_F(StructureTest, QueriesSeeTheSameCollidersAsOneByOne) {
  Runtime other;
  PhysicsWorld& plain = PhysicsWorld::Of(other);
  const std::vector<SceneObject*> chunked = Slab(rt, 20, 6, 12, true);
  const std::vector<SceneObject*> loose = Slab(other, 20, 6, 12, false);
  const PhysicsStats stats = world.Stats();
  EXPECT_EQ(stats.staticColliders, 20 * 6 * 12 * 2);
  EXPECT_GE(stats.structureChunks, 2) << "the slab crosses a chunk border";
  EXPECT_EQ(stats.collisionObjects, stats.structureChunks);
  EXPECT_EQ(plain.Stats().collisionObjects, 20 * 6 * 12 * 2);

  const Query queries[] = {
      {{0.2f, 0.3f, -3.0f}, {0.0f, 0.0f, 1.0f}, 0.0f},    // straight in
      {{-3.0f, 0.31f, 0.2f}, {1.0f, 0.02f, 0.1f}, 0.0f},  // slanting across the border
      {{0.0f, 3.0f, 0.0f}, {0.1f, -1.0f, 0.05f}, 0.0f},   // from above
      {{0.5f, 0.2f, -2.0f}, {0.0f, 0.0f, 1.0f}, 0.15f},   // a sphere cast
      {{2.0f, 2.0f, 2.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},     // a miss
  };
  for (const Query& q : queries) {
    RaycastHit a, b;
    const bool hitA = q.radius > 0.0f ? world.SphereCast(q.origin, q.radius, q.direction, a, 10.0f)
                                      : world.Raycast(q.origin, q.direction, 10.0f, a);
    const bool hitB = q.radius > 0.0f ? plain.SphereCast(q.origin, q.radius, q.direction, b, 10.0f)
                                      : plain.Raycast(q.origin, q.direction, 10.0f, b);
    ASSERT_EQ(hitA, hitB);
    if (!hitA) continue;
    EXPECT_NEAR(a.distance, b.distance, 1e-5f);
    EXPECT_EQ(Cells(chunked, {a.collider}), Cells(loose, {b.collider}));
    std::vector<RaycastHit> allA, allB;
    ASSERT_EQ(world.RaycastAll(q.origin, q.direction, 10.0f, allA),
              plain.RaycastAll(q.origin, q.direction, 10.0f, allB));
  }
  for (float radius : {0.05f, 0.25f, 0.6f}) {
    std::vector<Collider*> a, b;
    const Vector3 centre(-0.1f, 0.2f, 0.15f);
    world.OverlapSphere(centre, radius, a);
    plain.OverlapSphere(centre, radius, b);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(Cells(chunked, a), Cells(loose, b)) << radius;
  }
}

// Colliders leave their chunk when switched off (the chunk's last child
// takes the free place) and come back when switched on; the last one out
// takes the chunk with it.
TEST_F(StructureTest, CollidersLeaveAndReturnAndTheLastOneTakesTheChunk) {
  const std::vector<SceneObject*> cells = Slab(rt, 4, 1, 4, true, Vector3(0.05f, 0.05f, 0.05f));
  ASSERT_EQ(world.Stats().structureChunks, 1);
  std::vector<Collider*> found;
  ASSERT_EQ(world.OverlapSphere(Vector3(0.2f, 0.05f, 0.2f), 1.0f, found), 32);
  cells[5]->SetActive(false);
  cells[0]->GetComponent<SphereCollider>()->SetEnabled(false);
  EXPECT_EQ(world.OverlapSphere(Vector3(0.2f, 0.05f, 0.2f), 1.0f, found), 29);
  // Each cell still answers for itself after the places moved.
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i == 5) continue;
    RaycastHit hit;
    const Vector3 above = cells[i]->transform().position() + Vector3(0.0f, 1.0f, 0.0f);
    ASSERT_TRUE(world.Raycast(above, Vector3(0.0f, -1.0f, 0.0f), 2.0f, hit)) << i;
    EXPECT_EQ(&hit.gameObject->transform(), &cells[i]->transform()) << i;
  }
  RaycastHit hit;
  EXPECT_FALSE(world.Raycast(cells[5]->transform().position() + Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f),
                             2.0f, hit));
  cells[5]->SetActive(true);
  EXPECT_EQ(world.OverlapSphere(Vector3(0.2f, 0.05f, 0.2f), 1.0f, found), 31);

  std::vector<Collider*> registered;
  world.GetColliders(registered);
  EXPECT_EQ(registered.size(), 31u);
  for (SceneObject* c : cells) c->SetActive(false);
  EXPECT_EQ(world.Stats().structureChunks, 0);
  EXPECT_EQ(world.Stats().collisionObjects, 0);
  EXPECT_EQ(world.Stats().staticColliders, 0);
  world.GetColliders(registered);
  EXPECT_TRUE(registered.empty());
}

// A ball dropped on a structural floor lands on it and hears of the very
// voxel under it, also after holes moved the chunk's children about; a
// voxel given a body leaves the floor and falls.
TEST_F(StructureTest, ContactsNameTheVoxelTouchedAndABodyTakesItOut) {
  const std::vector<SceneObject*> cells = Slab(rt, 8, 1, 8, true, Vector3(0.05f, -0.05f, 0.05f));
  for (int i : {0, 9, 18, 27}) cells[static_cast<size_t>(i)]->SetActive(false);
  for (int target : {63, 10, 36}) {
    const Vector3 top = cells[static_cast<size_t>(target)]->transform().position() + Vector3(0.0f, 0.05f, 0.0f);
    SceneObject& ball = FallingBall(top + Vector3(0.0f, 0.5f, 0.0f), 0.02f);
    auto& hears = ball.AddComponent<ContactListener>();
    Steps(60);
    ASSERT_FALSE(hears.collisions.empty()) << target;
    EXPECT_EQ(&hears.collisions[0].gameObject->transform(), &cells[static_cast<size_t>(target)]->transform()) << target;
    EXPECT_NEAR(ball.transform().position().y, top.y + 0.02f, 0.01f) << target;
    ball.SetActive(false);
  }

  SceneObject& loose = *cells[44];
  loose.GetComponent<SphereCollider>()->SetEnabled(false);
  loose.AddComponent<Rigidbody>();
  Steps(30);
  EXPECT_LT(loose.transform().position().y, -0.5f);
  EXPECT_EQ(world.Stats().staticColliders, (64 - 4 - 1) * 2);
  EXPECT_EQ(world.Stats().simulatedBodies, 1);
}

// The layer matrix and a collider's own ignored layers reach chunks too.
TEST_F(StructureTest, LayerRulesApplyToChunks) {
  const std::vector<SceneObject*> cells = Slab(rt, 4, 1, 4, true, Vector3(0.05f, -0.05f, 0.05f));
  world.IgnoreLayerCollision(0, 5);
  SceneObject& through = FallingBall(Vector3(0.2f, 0.5f, 0.2f), 0.02f, 5);
  Steps(40);
  EXPECT_LT(through.transform().position().y, -0.2f) << "ignored by the matrix";
  world.IgnoreLayerCollision(0, 5, false);
  for (SceneObject* c : cells)
    for (Collider* col : {static_cast<Collider*>(c->GetComponent<BoxCollider>()),
                          static_cast<Collider*>(c->GetComponent<SphereCollider>())})
      col->SetIgnoredLayers(LayerBit(6));
  SceneObject& past = FallingBall(Vector3(0.2f, 0.5f, 0.2f), 0.02f, 6);
  SceneObject& stops = FallingBall(Vector3(0.1f, 0.5f, 0.1f), 0.02f, 5);
  Steps(40);
  EXPECT_LT(past.transform().position().y, -0.2f) << "ignored by the colliders";
  EXPECT_NEAR(stops.transform().position().y, 0.02f, 0.01f);
}

}  // namespace
}  // namespace engine::testing
