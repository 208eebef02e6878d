// A body that ignores a layer for itself alone, while the world's matrix
// and every other body on its layer keep colliding.
#include "tests/engine/physics/ContactListener.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// Layers by number: what a body ignores needs no names.
constexpr int kStatic = 8;
constexpr int kProjectile = 9;

using BodyLayerIgnoreTest = PhysicsFixture;

TEST_F(BodyLayerIgnoreTest, OnlyTheIgnoringBodyPassesThrough) {
  Ground(kStatic);
  SceneObject& through = FallingBall(Vector3(-2.0f, 1.0f, 0.0f), 0.5f, kProjectile);
  SceneObject& rests = FallingBall(Vector3(2.0f, 1.0f, 0.0f), 0.5f, kProjectile);
  Rigidbody& body = *through.GetComponent<Rigidbody>();
  body.IgnoreLayerCollision(kStatic);
  EXPECT_TRUE(body.IsLayerCollisionIgnored(kStatic));
  EXPECT_FALSE(body.IsLayerCollisionIgnored(kProjectile));
  EXPECT_FALSE(rests.GetComponent<Rigidbody>()->IsLayerCollisionIgnored(kStatic));
  Steps(80);
  EXPECT_LT(through.transform().position().y, -1.5f);
  EXPECT_NEAR(rests.transform().position().y, 0.5f, 0.02f);
  EXPECT_FALSE(world.GetIgnoreLayerCollision(kStatic, kProjectile)) << "the world's matrix is untouched";
}

TEST_F(BodyLayerIgnoreTest, IgnoringWhileTouchingDropsTheContactAndLiftingItMakesItAgain) {
  Ground(kStatic);
  SceneObject& ball = FallingBall(Vector3(0.0f, 0.6f, 0.0f), 0.5f, kProjectile);
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  auto& hears = ball.AddComponent<ContactListener>();
  Steps(40);
  ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  body.IgnoreLayerCollision(kStatic);
  Steps(8);
  EXPECT_LT(ball.transform().position().y, 0.4f) << "sinks into the ground";
  const size_t before = hears.collisions.size();
  body.IgnoreLayerCollision(kStatic, false);  // back while sunk in: the pair is made again
  Steps(40);
  EXPECT_GT(hears.collisions.size(), before);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

// A swept body must not be stopped by what it ignores: the sweep asks the
// same filter as the pairs do.
TEST_F(BodyLayerIgnoreTest, AFastSweptBodyFliesThroughAThinWallItIgnores) {
  SceneObject& wall = Object("wall", Vector3(0.0f, 0.0f, 2.0f));
  wall.SetLayer(kStatic);
  AddBox(wall, Vector3(4.0f, 4.0f, 0.05f));
  auto shoot = [&](bool ignore, float x) {
    SceneObject& ball = FallingBall(Vector3(x, 0.0f, 0.0f), 0.05f, kProjectile);
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetContinuousCollision(true);
    body.IgnoreLayerCollision(kStatic, ignore);
    body.SetVelocity(Vector3(0.0f, 0.0f, 60.0f));
    return &ball;
  };
  SceneObject* passes = shoot(true, -1.0f);
  SceneObject* stops = shoot(false, 1.0f);
  Steps(10);
  EXPECT_GT(passes->transform().position().z, 5.0f);
  EXPECT_LT(stops->transform().position().z, 2.0f);
}

}  // namespace
}  // namespace engine::testing
