// The elephant's level (the largest animal, game level 24) played through
// the real game scene with a fixed series of the heaviest shots: explosives,
// grenades and a machine-gun stream, aimed across the model. Every frame is
// timed on its own; the counters give the frame time's p50, p99 and maximum
// in milliseconds and the heap allocations per frame. The reference plays the
// same shots with every knocked voxel in fake motion: the floor that physics
// motion is measured against.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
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

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::clamp<size_t>(k, 1, v.size()) - 1];
}

void PlayElephantLevel(benchmark::State& state, bool allFake) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> frameMs;
  uint64_t allocations = 0;
  int64_t frames = 0;
  int knocked = 0;
  for (auto _ : state) {
    kestrabo::test::GameSceneHarness h;
    std::string why;
    if (!h.Init(why)) {
      state.SkipWithError(why.c_str());
      return;
    }
    h.resources.startLevel = kElephantLevel;
    h.Open();
    kestrabo::DestroyManager& destroy = *h.scene.destroyManager;
    kestrabo::ObjectConstructor& model = *h.scene.constructor;
    // Built and in play: the stepping goes on with the first shot cycle.
    if (!h.StepUntil([&] { return destroy.SimTurnedOn && model.CurrentModelVoxelsCount > 0; }, 60 * 60)) {
      state.SkipWithError("the elephant's level did not come into play");
      return;
    }
    kestrabo::ShootingManager& shooting = *h.scene.shooting;
    const std::shared_ptr<ProjSets> guns[] = {shooting.ExploSet, shooting.GranadeSet, shooting.MachGunSet};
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
      played += frameMs.back() / 1000.0;
      allocations += engine::bench::AllocationCount() - before;
      ++frames;
    }
    knocked = destroy.ActiveVoxels;
    // The frames of play alone: not the scene's build behind the loading card, nor its teardown.
    state.SetIterationTime(played);
  }
  state.counters["p50_ms"] = Percentile(frameMs, 0.50);
  state.counters["p99_ms"] = Percentile(frameMs, 0.99);
  state.counters["max_ms"] = *std::max_element(frameMs.begin(), frameMs.end());
  state.counters["allocs_per_frame"] = double(allocations) / double(std::max<int64_t>(frames, 1));
  state.counters["knocked"] = knocked;
}

void BM_ElephantLevel(benchmark::State& state) {
  PlayElephantLevel(state, false);
}
void BM_ElephantLevelReference(benchmark::State& state) {
  PlayElephantLevel(state, true);
}

// A whole scripted level per iteration; a few, for steadier percentiles.
BENCHMARK(BM_ElephantLevel)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElephantLevelReference)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
