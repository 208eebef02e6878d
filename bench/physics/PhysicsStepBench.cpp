// The physics step of a destruction scene: 500 small boxes falling onto the
// ground and each other, alone and beside 10,000 fake-motion voxels, and the
// removal of those 500 bodies in one frame. Each engine figure has a
// reference that drives Bullet directly with the same scene.
//
// The fake-motion target compares BM_PhysicsStepWithFakeMotion with
// BM_PhysicsStep. On a shared machine run with --benchmark_repetitions=8
// --benchmark_enable_random_interleaving=true and read the "min" rows.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Runtime.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"

namespace engine::bench {
namespace {

constexpr int kColliding = 500;
constexpr int kFakeMotion = 10000;
constexpr float kVoxel = 0.15f;
constexpr float kStep = 0.02f;
constexpr int kWarmUp = 30;  // steps before measuring: the pile is landing
constexpr int kWindow = 60;  // steps measured from one set-up

// 10 x 10 columns, 5 layers, slightly jittered so the pile tumbles.
Vector3 PileSlot(int i, Random& random) {
  float spacing = kVoxel * 1.4f;
  return Vector3((i % 10) * spacing + random.Range(-0.02f, 0.02f), 0.3f + (i / 100) * spacing,
                 ((i / 10) % 10) * spacing + random.Range(-0.02f, 0.02f));
}

Quaternion Tilt(Random& random) {
  return QuaternionFromEuler(Vector3(random.Range(0.0f, 20.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 20.0f)));
}

// Fake-motion voxels spread over a block beside the pile; they fall through everything.
Vector3 FakeSlot(Random& random) {
  return Vector3(random.Range(3.0f, 8.0f), random.Range(1.0f, 6.0f), random.Range(-3.0f, 3.0f));
}

// ----------------------------------------------------------------- engine scene

struct EngineScene {
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
  PhysicsWorld& world = PhysicsWorld::Of(*rt);
  std::vector<SceneObject*> pile;

  explicit EngineScene(int fakeMotion) {
    Random random(1);
    Scene& scene = rt->scene();
    SceneObject& ground = scene.CreateObject("ground");
    ground.transform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<BoxCollider>().SetSize(Vector3(40.0f, 1.0f, 40.0f));
    SceneObject& dynamicParent = scene.CreateObject("dynamic");
    for (int i = 0; i < kColliding; ++i) {
      SceneObject& v = scene.CreateObject("voxel", &dynamicParent.transform());
      v.transform().SetPositionAndRotation(PileSlot(i, random), Tilt(random));
      v.AddComponent<BoxCollider>().SetSize(Vector3(kVoxel));
      Rigidbody& rb = v.AddComponent<Rigidbody>();
      rb.SetDrag(0.2f);
      rb.SetAngularDrag(2.0f);
      pile.push_back(&v);
    }
    // As the destruction code sets voxels falling: colliders off, a spin, a nudge.
    SceneObject& fakeParent = scene.CreateObject("fake dynamic");
    for (int i = 0; i < fakeMotion; ++i) {
      SceneObject& v = scene.CreateObject("voxel", &fakeParent.transform());
      v.transform().SetPosition(FakeSlot(random));
      auto& box = v.AddComponent<BoxCollider>();
      box.SetSize(Vector3(kVoxel));
      box.SetEnabled(false);
      Rigidbody& rb = v.AddComponent<Rigidbody>();
      rb.SetDrag(0.2f);
      rb.SetAngularDrag(0.2f);
      rb.AddTorque(Vector3(random.Range(-200, 200), random.Range(-200, 200), random.Range(-200, 200)),
                   ForceMode::Impulse);
      rb.SetVelocity(random.onUnitSphere() * 0.1f);
    }
    for (int i = 0; i < kWarmUp; ++i) world.Simulate(kStep);
  }
};

// ----------------------------------------------------------------- Bullet scene

btVector3 Bt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
btQuaternion Bt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}

struct BulletScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(20.0f, 0.5f, 20.0f)};
  btBoxShape voxelShape{btVector3(kVoxel, kVoxel, kVoxel) * 0.5f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> pile;

  btRigidBody* Add(btCollisionShape* shape, float mass, const Vector3& p, const Quaternion& q, int mask) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(Bt(q), Bt(p));
    info.m_friction = 0.6f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* body = bodies.back().get();
    world.addRigidBody(body, 1, mask);
    return body;
  }

  explicit BulletScene(int fakeMotion) {
    Random random(1);
    world.setGravity(btVector3(0, -9.81f, 0));
    Add(&groundShape, 0.0f, Vector3(0.0f, -0.5f, 0.0f), QuaternionIdentity(), -1);
    for (int i = 0; i < kColliding; ++i) {
      Vector3 p = PileSlot(i, random);
      btRigidBody* b = Add(&voxelShape, 1.0f, p, Tilt(random), -1);
      // Bullet's damping matched to drag 0.2 / angular drag 2 at this step,
      // and the engine's sleep thresholds, so both piles behave alike.
      b->setDamping(0.18f, 0.86f);
      b->setSleepingThresholds(0.1f, 0.1f);
      pile.push_back(b);
    }
    // The same voxels inside Bullet: a collision mask of 0 keeps them out of
    // every pair, yet each is still a broadphase proxy and a simulated body.
    for (int i = 0; i < kFakeMotion && i < fakeMotion; ++i) {
      btRigidBody* b = Add(&voxelShape, 1.0f, FakeSlot(random), QuaternionIdentity(), 0);
      b->setDamping(0.2f, 0.2f);
      b->applyTorqueImpulse(btVector3(random.Range(-200, 200), random.Range(-200, 200), random.Range(-200, 200)));
      b->setLinearVelocity(Bt(random.onUnitSphere() * 0.1f));
    }
    for (int i = 0; i < kWarmUp; ++i) world.stepSimulation(kStep, 0, kStep);
  }

  ~BulletScene() {
    for (auto& b : bodies)
      if (b->isInWorld()) world.removeRigidBody(b.get());
  }
};

// ----------------------------------------------------------------- steps

template <class SceneT, class StepFn>
void RunSteps(benchmark::State& state, int fakeMotion, StepFn step) {
  std::unique_ptr<SceneT> scene;
  int done = kWindow;
  uint64_t allocations = 0;
  for (auto _ : state) {
    if (done == kWindow) {
      state.PauseTiming();
      scene.reset();
      scene = std::make_unique<SceneT>(fakeMotion);
      done = 0;
      state.ResumeTiming();
    }
    uint64_t before = AllocationCount();
    step(*scene);
    allocations += AllocationCount() - before;
    ++done;
  }
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["bodies"] = static_cast<double>(kColliding + fakeMotion);
}

void EngineStep(EngineScene& s) {
  s.world.Simulate(kStep);
}
void BulletStep(BulletScene& s) {
  s.world.stepSimulation(kStep, 0, kStep);
}

void BM_PhysicsStep(benchmark::State& state) {
  RunSteps<EngineScene>(state, 0, EngineStep);
}
void BM_PhysicsStepReference(benchmark::State& state) {
  RunSteps<BulletScene>(state, 0, BulletStep);
}

void BM_PhysicsStepWithFakeMotion(benchmark::State& state) {
  RunSteps<EngineScene>(state, kFakeMotion, EngineStep);
}
void BM_PhysicsStepWithFakeMotionReference(benchmark::State& state) {
  RunSteps<BulletScene>(state, kFakeMotion, BulletStep);
}

// With --benchmark_repetitions, the minimum is the figure least disturbed by other load.
double Min(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);
BENCHMARK(BM_PhysicsStepReference)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);
BENCHMARK(BM_PhysicsStepWithFakeMotion)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);
BENCHMARK(BM_PhysicsStepWithFakeMotionReference)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);

// ----------------------------------------------------------------- removal

// A level reset: the 500 bodies of a landed pile leave the world in one frame.
void BM_RemoveBodies(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<EngineScene>(0);
    for (int i = 0; i < kWindow; ++i) scene->world.Simulate(kStep);
    state.counters["pairs"] = scene->world.Stats().overlappingPairs;
    state.ResumeTiming();
    for (SceneObject* v : scene->pile) {
      v->GetComponent<BoxCollider>()->SetEnabled(false);
      scene->rt->scene().Destroy(*v->GetComponent<Rigidbody>());
    }
    scene->rt->Step();
    scene->world.SyncTransforms();
    state.PauseTiming();
    if (scene->world.Stats().collisionObjects != 1) state.SkipWithError("bodies left behind");
    scene.reset();
    state.ResumeTiming();
  }
}

// The same removal with Bullet's own call, one body after the other.
void BM_RemoveBodiesReference(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<BulletScene>(0);
    for (int i = 0; i < kWindow; ++i) scene->world.stepSimulation(kStep, 0, kStep);
    state.counters["pairs"] = scene->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
    state.ResumeTiming();
    for (btRigidBody* b : scene->pile) scene->world.removeRigidBody(b);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_RemoveBodies)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RemoveBodiesReference)->Unit(benchmark::kMillisecond)->Iterations(10);

// ----------------------------------------------------------------- static colliders

constexpr int kModelVoxels = 5000;  // each with a box and a sphere, as the pooled voxels have

Vector3 ModelSlot(int i) {
  return Vector3(i % 20, i / 400, (i / 20) % 20) * kVoxel;
}

// A model built and taken down again: every collider switched on, then off.
void BM_ToggleStaticColliders(benchmark::State& state) {
  Runtime rt;
  PhysicsWorld& world = PhysicsWorld::Of(rt);
  std::vector<Collider*> colliders;
  for (int i = 0; i < kModelVoxels; ++i) {
    SceneObject& v = rt.scene().CreateObject("voxel");
    v.transform().SetPosition(ModelSlot(i));
    auto& box = v.AddComponent<BoxCollider>();
    box.SetSize(Vector3(kVoxel));
    auto& sphere = v.AddComponent<SphereCollider>();
    sphere.SetRadius(kVoxel * 0.5f);
    colliders.push_back(&box);
    colliders.push_back(&sphere);
  }
  for (Collider* c : colliders) c->SetEnabled(false);
  world.SyncTransforms();
  for (auto _ : state) {
    for (Collider* c : colliders) c->SetEnabled(true);
    world.SyncTransforms();
    for (Collider* c : colliders) c->SetEnabled(false);
    world.SyncTransforms();
  }
  state.counters["colliders"] = static_cast<double>(colliders.size());
}

// Bullet's own calls, one object at a time, with two shared shapes.
void BM_ToggleStaticCollidersReference(benchmark::State& state) {
  BulletScene scene(0);
  btSphereShape sphereShape(kVoxel * 0.5f);
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  for (int i = 0; i < kModelVoxels; ++i) {
    for (btCollisionShape* shape :
         {static_cast<btCollisionShape*>(&scene.voxelShape), static_cast<btCollisionShape*>(&sphereShape)}) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape);
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(ModelSlot(i) + Vector3(10.0f, 0.0f, 0.0f))));
      objects.push_back(std::move(o));
    }
  }
  for (auto _ : state) {
    for (auto& o : objects)
      scene.world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    for (auto& o : objects) scene.world.removeCollisionObject(o.get());
  }
  state.counters["colliders"] = static_cast<double>(objects.size());
}

BENCHMARK(BM_ToggleStaticColliders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToggleStaticCollidersReference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine::bench
