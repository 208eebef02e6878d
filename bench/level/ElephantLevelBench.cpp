// The elephant's level (the largest animal, game level 24) played through
// the real game scene with a fixed series of the heaviest shots: explosives,
// grenades and a machine-gun stream, aimed across the model. Every frame is
// timed on its own; the counters give the frame time's p50, p99 and maximum
// in milliseconds, the same in the main thread's processor time (cpu_*),
// which a busy machine does not inflate, the physics world's share of it
// (physics_cpu_*), the heap allocations per frame, and how many of the
// knocked voxels fell in full physics (physics_knocked, at most
// physics_peak of them at once). The reference plays the same shots with
// every knocked voxel in fake motion: the floor that physics motion is
// measured against. The argument is the number of voxels allowed in full
// physics at once (maxLivePhysicsVoxels).
//
// The solid case plays the same shots at a solid block of 60,000 voxels,
// nearly the whole grid, and also times the frames of its build
// (build_cpu_max_ms), which a player sees from the second level on.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/destruction/DestroyManager.h"
#include "game/shooting/BallTrajectory.h"
#include "game/shooting/ShootingManager.h"
#include "game/shooting/UIDrag.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/scene/GameSceneFixture.h"

namespace {

using engine::Vector3;
using kestrabo::ProjSets;

constexpr int kElephantLevel = 24;

struct Shot {
  int frame;     // after the level's first shot cycle began
  int gun;       // 0 explosive, 1 grenade, 2 machine gun
  float across;  // -1 .. 1 over the model's width
  float up;      // 0 .. 1 over its height
};

// Three explosives, three grenades, then a stream of thirty machine-gun
// rounds sweeping across, and time for the debris to settle and shrink.
std::vector<Shot> Script() {
  std::vector<Shot> s = {{0, 0, 0.0f, 0.5f},   {45, 0, -0.5f, 0.3f},  {90, 0, 0.5f, 0.7f},
                         {150, 1, 0.0f, 0.6f}, {200, 1, -0.4f, 0.4f}, {250, 1, 0.4f, 0.5f}};
  for (int i = 0; i < 30; ++i) s.push_back({320 + 4 * i, 2, -0.8f + 1.6f * float(i) / 29.0f, 0.45f});
  return s;
}
constexpr int kFrames = 320 + 4 * 30 + 240;

constexpr int kSolidVoxels = 60000;

double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
}

// Every model of the database made the same solid block: the first cells
// of the grid in id order, so whole layers from the bottom up.
std::shared_ptr<const kestrabo::SOVoxelDatabaseIndexes> SolidDatabase(const kestrabo::SOVoxelDatabaseIndexes& db) {
  auto solid = std::make_shared<kestrabo::SOVoxelDatabaseIndexes>(db);
  const int cells = std::min(kSolidVoxels, db.CellCount());
  const kestrabo::VoxelData& look = *db.AllModelsVoxels.front();
  std::vector<uint16_t> ids, u, v;
  for (int id = 0; id < cells; ++id) {
    ids.push_back(static_cast<uint16_t>(id));
    u.push_back(look.ModelUVsX[static_cast<size_t>(id) % look.ModelUVsX.size()]);
    v.push_back(look.ModelUVsY[static_cast<size_t>(id) % look.ModelUVsY.size()]);
  }
  auto block = std::make_shared<const kestrabo::VoxelData>(ids, u, v, look.MyTexture);
  for (auto& model : solid->AllModelsVoxels) model = block;
  return solid;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(k, 1, v.size()) - 1];
}

void PlayElephantLevel(benchmark::State& state, bool allFake, bool solid = false) {
  const int liveBudget = static_cast<int>(state.range(0));
  using Clock = std::chrono::steady_clock;
  std::vector<double> frameMs, cpuMs, physicsMs;
  double buildCpuMax = 0.0;
  uint64_t allocations = 0;
  int64_t frames = 0;
  int knocked = 0;
  int physicsKnocked = 0;  // of them, set falling in full physics
  int physicsPeak = 0;     // voxels in full physics at once, at most
  for (auto _ : state) {
    kestrabo::test::GameSceneHarness h;
    std::string why;
    if (!h.Init(why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    h.resources.startLevel = kElephantLevel;
    if (solid) h.resources.database = SolidDatabase(*h.resources.database);
    h.Open();
    kestrabo::DestroyManager& destroy = *h.scene.destroyManager;
    kestrabo::ObjectConstructor& model = *h.scene.constructor;
    // Built in view, as every level after the first is: the first level's
    // build hides under the loading card and stands in one frame.
    model.unseen = {};
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(h.rt);
    // Built and in play: the stepping goes on with the first shot cycle.
    // The frames that add a layer of the model are the build's.
    // The last iteration's count: the first pays for the heap's growth, and
    // a player sees the builds of the levels after the first.
    size_t built = model.CurrentModelVoxelsIds.size();
    bool inPlay = false;
    buildCpuMax = 0.0;
    for (int f = 0; f < 60 * 60 && !inPlay; ++f) {
      const double c0 = CpuMs();
      h.rt.Step();
      const double spent = CpuMs() - c0;
      if (model.CurrentModelVoxelsIds.size() > built) buildCpuMax = std::max(buildCpuMax, spent);
      built = model.CurrentModelVoxelsIds.size();
      inPlay = destroy.SimTurnedOn && model.CurrentModelVoxelsCount > 0;
    }
    if (!inPlay) {
      state.SkipWithError("the elephant's level did not come into play");
      return;
    }
    kestrabo::ShootingManager& shooting = *h.scene.shooting;
    const std::shared_ptr<ProjSets> guns[] = {shooting.ExploSet, shooting.GranadeSet, shooting.MachGunSet};
    destroy.maxLivePhysicsVoxels = liveBudget;
    if (allFake) {
      for (const auto& g : guns) g->assignPSX = kestrabo::AsingPhysics::OnlyFake;
      destroy.maxLivePhysicsVoxels = 0;
    }
    kestrabo::BallTrajectory& trajectory = *h.scene.trajectory;
    // Launched from the slingshot's handle at rest, where a player's shot leaves.
    kestrabo::UIDrag& aim = *h.scene.aim;
    trajectory.From = aim.ConvertPos(aim.transform().position());
    const engine::Bounds box = model.CurrentModelBoundingBox;
    const std::vector<Shot> script = Script();
    size_t next = 0;
    double played = 0.0;

    for (int f = 0; f < kFrames; ++f) {
      const uint64_t before = engine::bench::AllocationCount();
      const double physics0 = world.cpuSeconds();
      const double c0 = CpuMs();
      const Clock::time_point t0 = Clock::now();
      for (; next < script.size() && script[next].frame == f; ++next) {
        const Shot& s = script[next];
        const Vector3 target(box.center.x + s.across * box.extents.x, box.min().y + s.up * box.size().y, box.center.z);
        trajectory.ResultVel =
            trajectory.CalculateVelocity(trajectory.From, target, trajectory.InTime * destroy.SimalationSlowDown);
        trajectory.LaunchProjectile(guns[s.gun], &destroy, h.scene.shaker, Vector3(0.0f), shooting.CurrentAnimalType);
      }
      h.rt.Step();
      frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      cpuMs.push_back(CpuMs() - c0);
      physicsMs.push_back((world.cpuSeconds() - physics0) * 1000.0);
      played += frameMs.back() / 1000.0;
      physicsPeak = std::max(physicsPeak, destroy.LivePhysicsVoxels());
      allocations += engine::bench::AllocationCount() - before;
      ++frames;
    }
    knocked = destroy.ActiveVoxels;
    physicsKnocked = static_cast<int>(destroy.DynamicsGO.size());
    // The frames of play alone: not the scene's build behind the loading card, nor its teardown.
    state.SetIterationTime(played);
  }
  state.counters["p50_ms"] = Percentile(frameMs, 0.50);
  state.counters["p99_ms"] = Percentile(frameMs, 0.99);
  state.counters["max_ms"] = *std::max_element(frameMs.begin(), frameMs.end());
  state.counters["cpu_p50_ms"] = Percentile(cpuMs, 0.50);
  state.counters["cpu_p99_ms"] = Percentile(cpuMs, 0.99);
  state.counters["cpu_max_ms"] = *std::max_element(cpuMs.begin(), cpuMs.end());
  state.counters["physics_cpu_p50_ms"] = Percentile(physicsMs, 0.50);
  state.counters["physics_cpu_p99_ms"] = Percentile(physicsMs, 0.99);
  state.counters["build_cpu_max_ms"] = buildCpuMax;
  state.counters["allocs_per_frame"] = double(allocations) / double(std::max<int64_t>(frames, 1));
  state.counters["knocked"] = knocked;
  state.counters["physics_knocked"] = physicsKnocked;
  state.counters["physics_peak"] = physicsPeak;
}

void BM_ElephantLevel(benchmark::State& state) {
  PlayElephantLevel(state, false);
}
void BM_ElephantLevelReference(benchmark::State& state) {
  PlayElephantLevel(state, true);
}

void BM_SolidModelLevel(benchmark::State& state) {
  PlayElephantLevel(state, false, true);
}
void BM_SolidModelLevelReference(benchmark::State& state) {
  PlayElephantLevel(state, true, true);
}

// A whole scripted level per iteration; a few, for steadier percentiles.
// The shipped budget and twice it; the references ignore theirs.
BENCHMARK(BM_ElephantLevel)->Arg(200)->Arg(400)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElephantLevelReference)->Arg(200)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidModelLevel)->Arg(200)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidModelLevelReference)->Arg(200)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
