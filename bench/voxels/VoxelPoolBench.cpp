// The voxel pool's per-level work on the full 40 x 40 x 40 grid: the reset
// of every pooled voxel and the layer-by-layer build of a 12,000-voxel
// model, each beside a plain reference that writes the same state into flat
// arrays. The reset is also measured right after a level whose model fell
// apart with 500 voxels in physics motion, against one where all fell in
// fake motion. Times are per reset or build; counters give the frames it took
// and its longest frame, which must stay under 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/voxels/ConstructorFixture.h"

namespace kestrabo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr engine::Vector3Int kGrid{40, 40, 40};
constexpr float kVoxelSize = 0.1f;

// A solid 30 x 20 x 20 block standing on the grid floor: 12,000 voxels.
std::vector<uint16_t> BlockModel() {
  std::vector<uint16_t> ids;
  for (int y = 0; y < 20; ++y)
    for (int z = 10; z < 30; ++z)
      for (int x = 5; x < 35; ++x) ids.push_back(uint16_t(VoxelCellId(kGrid, {x, y, z})));
  return ids;
}

struct PoolScene {
  PoolScene() : f(kGrid, kVoxelSize) {
    f.AddModel(BlockModel());
    f.constructor->BuildInitialVoxelGrid(0);
    // The wall clock, as in a windowed run: the reset yields when its time
    // budget is spent.
    f.constructor->resetClock = [] { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); };
    dynamicParent = &f.runtime.scene().CreateObject("Dynamic").transform();
    fakeParent = &f.runtime.scene().CreateObject("FakeDynamic").transform();
    starter = &f.runtime.scene().CreateObject("ResetStarter").AddComponent<ResetStarter>();
    starter->constructor = f.constructor;
    // The ground under the grid (whose floor is at y = 1 in the fixture).
    engine::SceneObject& ground = f.runtime.scene().CreateObject("Ground");
    ground.transform().SetPosition({0.0f, 0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize({30.0f, 1.0f, 30.0f});
  }

  void Build() {
    f.RunToEnd(f.constructor->ResetVoxels(0));
    f.RunToEnd(f.constructor->BuildVoxelModel(0));
    f.constructor->UpdateCurrentVoxelsCount(0);
  }

  // Ends a level the way a won level ends: every voxel of the model fell,
  // the first `physicsBodies` of them (from the top) in physics motion with
  // their colliders on, the rest in fake motion; then the world runs a
  // while so the bodies pile up on the ground and touch each other.
  void FellApart(int physicsBodies) {
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(f.runtime);
    const auto& ids = f.constructor->CurrentModelVoxelsIds;
    for (size_t i = 0; i < ids.size(); ++i) {
      const bool physicsMotion = int(i) < physicsBodies;
      VoxelCube& v = *f.constructor->AllVoxels[size_t(ids[ids.size() - 1 - i])];
      v.isStatic = false;
      v.isFakeRBD = !physicsMotion;
      if (!physicsMotion) {
        v.myBoxCollider->SetEnabled(false);
        v.mySphereCollider->SetEnabled(false);
      }
      v.meshRenderer->SetVoxelStanding(false);
      v.transform().SetParent(physicsMotion ? dynamicParent : fakeParent, true);
      v.gameObject().SetLayer(physicsMotion ? f.kLayers.Dynamic : f.kLayers.FakeDynamic);
      auto& body = v.gameObject().AddComponent<engine::Rigidbody>();
      body.SetDrag(0.2f);
      body.SetAngularDrag(physicsMotion ? 2.0f : 0.2f);
      body.SetVelocity(v.randomDirection * 0.5f);
    }
    for (int step = 0; step < 25; ++step) world.Simulate(0.02f);
  }

  // Runs the reset as the game does, started from inside a frame, and times
  // each frame it spans (end-of-frame destroys included) and then the
  // physics world catching up, which play does in the next physics step.
  void TimedReset(benchmark::State& state, double& maxFrameMs, int& frames) {
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(f.runtime);
    double total = 0.0;
    frames = 0;
    auto frame = [&](auto&& work) {
      const auto start = Clock::now();
      work();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      maxFrameMs = std::max(maxFrameMs, ms);
      total += ms;
      ++frames;
    };
    starter->requested = true;
    frame([&] { f.runtime.Step(); });
    while (f.constructor->IsRoutineRunning(starter->reset)) frame([&] { f.runtime.Step(); });
    frame([&] { world.Simulate(0.0f); });
    state.SetIterationTime(total / 1000.0);
  }

  // Starts the reset from its Update, as the level loop does from a routine.
  struct ResetStarter : engine::Component {
    ObjectConstructor* constructor = nullptr;
    bool requested = false;
    engine::RoutineHandle reset;
    void Update() override {
      if (!requested) return;
      requested = false;
      reset = constructor->StartRoutine(constructor->ResetVoxels(0));
    }
  };

  test::ConstructorFixture f;
  engine::Transform* dynamicParent = nullptr;
  engine::Transform* fakeParent = nullptr;
  ResetStarter* starter = nullptr;
};

// --- plain references: the same per-voxel state in flat arrays ---

struct FlatVoxel {
  engine::Vector3 position, scale, worldPosition;
  engine::Quaternion rotation;
  engine::Vector2 uv;
  int parent = 0, layer = 0;
  bool active = false, renderer = false, box = false, sphere = false, isModel = false, isStatic = true;
};

struct FlatPool {
  FlatPool() : voxels(size_t(kGrid.x) * kGrid.y * kGrid.z) {
    for (size_t id = 0; id < voxels.size(); ++id)
      voxels[id].worldPosition = engine::Vector3(VoxelCellCoordinate(kGrid, int(id))) * kVoxelSize;
  }
  std::vector<FlatVoxel> voxels;
};

void Reset(FlatPool& pool) {
  for (FlatVoxel& v : pool.voxels) {
    v.active = false;
    v.parent = 0;
    v.renderer = v.box = v.sphere = v.isModel = false;
    v.isStatic = true;
    v.layer = 8;
    v.scale = engine::Vector3(kVoxelSize);
    v.position = v.worldPosition;
    v.rotation = engine::QuaternionIdentity();
  }
}

void BM_PoolReset(benchmark::State& state) {
  PoolScene scene;
  double maxFrameMs = 0.0;
  int frames = 0;
  for (auto _ : state) {
    scene.Build();
    scene.TimedReset(state, maxFrameMs, frames);
  }
  state.counters["frames"] = frames;
  state.counters["maxFrameMs"] = maxFrameMs;
  state.counters["voxels"] = double(scene.f.constructor->AllVoxels.size());
}
BENCHMARK(BM_PoolReset)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PoolResetReference(benchmark::State& state) {
  FlatPool pool;
  for (auto _ : state) {
    const auto start = Clock::now();
    Reset(pool);
    benchmark::ClobberMemory();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["frames"] = 1;
  state.counters["voxels"] = double(pool.voxels.size());
}
BENCHMARK(BM_PoolResetReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BuildModel(benchmark::State& state) {
  PoolScene scene;
  double maxFrameMs = 0.0;
  int frames = 0;
  for (auto _ : state) {
    scene.f.RunToEnd(scene.f.constructor->ResetVoxels(0));
    auto start = Clock::now();
    const engine::RoutineHandle h = scene.f.constructor->StartRoutine(scene.f.constructor->BuildVoxelModel(0));
    double total = 0.0;
    frames = 0;
    while (scene.f.constructor->IsRoutineRunning(h)) {
      scene.f.runtime.Step();
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      maxFrameMs = std::max(maxFrameMs, ms);
      total += ms;
      ++frames;
      start = Clock::now();
    }
    scene.f.constructor->UpdateCurrentVoxelsCount(0);
    state.SetIterationTime(total / 1000.0);
  }
  state.counters["frames"] = frames;
  state.counters["maxFrameMs"] = maxFrameMs;
  state.counters["voxels"] = scene.f.constructor->CurrentModelVoxelsCount;
}
BENCHMARK(BM_BuildModel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BuildModelReference(benchmark::State& state) {
  FlatPool pool;
  const std::vector<uint16_t> ids = BlockModel();
  for (auto _ : state) {
    Reset(pool);
    const auto start = Clock::now();
    for (size_t i = 0; i < ids.size(); ++i) {
      FlatVoxel& v = pool.voxels[ids[i]];
      v.parent = 1;
      v.renderer = v.box = v.sphere = v.isModel = v.active = true;
      v.uv = {float(i % 256) * 0.0001f, 0.5f};
    }
    benchmark::ClobberMemory();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  state.counters["voxels"] = double(ids.size());
}
BENCHMARK(BM_BuildModelReference)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Argument: the physics-motion bodies among the fallen 12,000.
void ResetAfterLevel(benchmark::State& state, int physicsBodies) {
  PoolScene scene;
  double maxFrameMs = 0.0;
  int frames = 0;
  int touching = 0;
  for (auto _ : state) {
    scene.Build();
    scene.FellApart(physicsBodies);
    touching = engine::PhysicsWorld::Of(scene.f.runtime).Stats().touchingPairs;
    scene.TimedReset(state, maxFrameMs, frames);
  }
  const engine::PhysicsStats stats = engine::PhysicsWorld::Of(scene.f.runtime).Stats();
  state.counters["frames"] = frames;
  state.counters["maxFrameMs"] = maxFrameMs;
  state.counters["touchingPairsBefore"] = touching;
  state.counters["bodiesLeft"] = stats.simulatedBodies + stats.fakeMotionBodies;
}

void BM_PoolResetAfterPhysics(benchmark::State& state) {
  ResetAfterLevel(state, int(state.range(0)));
}
BENCHMARK(BM_PoolResetAfterPhysics)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The same fallen model with every voxel in fake motion: no colliders, no contacts.
void BM_PoolResetAfterPhysicsReference(benchmark::State& state) {
  ResetAfterLevel(state, 0);
}
BENCHMARK(BM_PoolResetAfterPhysicsReference)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace kestrabo
