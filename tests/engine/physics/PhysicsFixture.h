#pragma once
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {

inline constexpr float kStep = 0.02f;

// A runtime with its physics world and a few builders for the usual shapes.
class PhysicsFixture : public ::testing::Test {
 protected:
  Runtime rt;
  PhysicsWorld& world = PhysicsWorld::Of(rt);
  Scene& scene = rt.scene();

  // `position` is local when there is a parent.
  SceneObject& Object(const char* name, const Vector3& position, Transform* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(position);
    return o;
  }
  BoxCollider& AddBox(SceneObject& o, const Vector3& size = Vector3(1.0f), const Vector3& center = Vector3(0.0f)) {
    auto& c = o.AddComponent<BoxCollider>();
    c.SetSize(size);
    c.SetCenter(center);
    return c;
  }
  SphereCollider& AddSphere(SceneObject& o, float radius = 0.5f, const Vector3& center = Vector3(0.0f)) {
    auto& c = o.AddComponent<SphereCollider>();
    c.SetRadius(radius);
    c.SetCenter(center);
    return c;
  }
  // A wide static slab whose top face is at y = 0.
  SceneObject& Ground(int layer = 0) {
    SceneObject& g = Object("ground", Vector3(0.0f, -0.5f, 0.0f));
    g.SetLayer(layer);
    AddBox(g, Vector3(40.0f, 1.0f, 40.0f));
    return g;
  }
  SceneObject& FallingBall(const Vector3& position, float radius = 0.5f, int layer = 0) {
    SceneObject& o = Object("ball", position);
    o.SetLayer(layer);
    AddSphere(o, radius);
    o.AddComponent<Rigidbody>();
    return o;
  }
  void Steps(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) world.Simulate(dt);
  }
};

}  // namespace engine::testing
