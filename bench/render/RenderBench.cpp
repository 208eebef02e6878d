// The renderer's CPU side: preparing a frame of voxel instances (grouping
// by mesh and material, the hidden-voxel cull, instance data), against a
// plain reference that issues one draw per voxel.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/VoxelOcclusionGrid.h"

namespace {

using namespace engine;

// A scene of `count` voxel cubes in three shared materials. With `block`,
// they fill a cube of cells bound to an occlusion grid (a standing model);
// otherwise they stand apart and every one is drawn.
struct VoxelScene {
  Runtime rt;
  std::shared_ptr<Renderer> renderer;
  std::vector<MeshRenderer*> voxels;
  Transform* model = nullptr;

  VoxelScene(int count, bool block) {
    rt.SetScreen(std::make_shared<Screen>(540, 960));
    renderer = Renderer::Install(rt);
    rt.scene().CreateObject("Camera").AddComponent<Camera>();
    auto cube = Mesh::CreateCube();
    std::vector<std::shared_ptr<Material>> mats = {std::make_shared<Material>(), std::make_shared<Material>(),
                                                   std::make_shared<Material>()};
    int side = 1;
    while (side * side * side < count) ++side;
    auto grid = block ? std::make_shared<VoxelOcclusionGrid>(Vector3Int(side)) : nullptr;
    SceneObject& parent = rt.scene().CreateObject("Model");
    model = &parent.transform();
    for (int i = 0; i < count; ++i) {
      SceneObject& o = rt.scene().CreateObject("Voxel", &parent.transform());
      const Vector3Int c(i % side, i / (side * side), (i / side) % side);
      o.transform().SetLocalPosition(Vector3(c) * (block ? 0.1f : 0.25f));
      o.transform().SetLocalScale(Vector3(0.1f));
      auto& r = o.AddComponent<MeshRenderer>();
      r.mesh = cube;
      r.material = mats[size_t(i) % 3];
      r.SetUV({float(i % 256) / 256.0f, 0.5f});
      if (grid) r.BindVoxelCell(grid, c.x + side * (c.z + side * c.y));
      voxels.push_back(&r);
    }
    renderer->Prepare();  // warm the caches: steady frames reuse their memory
  }
};

void Report(benchmark::State& state, int64_t allocations, int draws, int instances) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["draws_per_frame"] = draws;
  state.counters["instances_per_frame"] = instances;
}

void BM_PrepareVoxelInstances(benchmark::State& state) {
  VoxelScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
  const uint64_t before = engine::bench::AllocationCount();
  for (auto _ : state) {
    scene.renderer->Prepare();
    benchmark::DoNotOptimize(scene.renderer->frame().passes.data());
  }
  Report(state, engine::bench::AllocationCount() - before, scene.renderer->stats().meshDrawCalls,
         scene.renderer->stats().instances);
}

// The solid model while it is shot at and turns: each frame `range(0)`
// voxels are knocked off (they stop standing and move, as falling ones do)
// and as many knocked earlier are put back, so the kept instances change
// where those voxels and their neighbours are.
void BM_PrepareChangingModel(benchmark::State& state) {
  VoxelScene scene(64000, true);
  const auto churn = static_cast<size_t>(state.range(0));
  std::vector<MeshRenderer*>& voxels = scene.voxels;
  // The voxels knocked in the last four frames, oldest first round the ring.
  std::vector<MeshRenderer*> fallen(4 * churn, nullptr);
  size_t next = 0, ring = 0;
  float angle = 0.0f;
  const uint64_t before = engine::bench::AllocationCount();
  for (auto _ : state) {
    for (size_t k = 0; k < churn; ++k, ring = (ring + 1) % fallen.size()) {
      if (MeshRenderer* back = fallen[ring]) {
        back->transform().SetLocalPosition(back->transform().localPosition() + Vector3(0.0f, 0.04f, 0.0f));
        back->SetVoxelStanding(true);
        fallen[ring] = nullptr;
      }
      MeshRenderer* knocked = voxels[next];
      next = (next + 37) % voxels.size();  // scattered over the model
      if (!knocked->voxelGrid()->standing(knocked->voxelCell())) continue;
      knocked->SetVoxelStanding(false);
      fallen[ring] = knocked;
    }
    for (MeshRenderer* r : fallen)
      if (r) r->transform().SetLocalPosition(r->transform().localPosition() + Vector3(0.0f, -0.01f, 0.0f));
    angle += 0.01f;
    scene.model->SetLocalRotation(glm::angleAxis(angle, Vector3(0, 1, 0)));
    scene.renderer->Prepare();
    benchmark::DoNotOptimize(scene.renderer->frame().passes.data());
  }
  Report(state, engine::bench::AllocationCount() - before, scene.renderer->stats().meshDrawCalls,
         scene.renderer->stats().instances);
}
BENCHMARK(BM_PrepareChangingModel)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The plain way: one draw per voxel, each with its own matrix, texture
// coordinate and material, as a renderer without instancing issues them.
struct DrawCommand {
  const Mesh* mesh;
  const Material* material;
  Matrix4x4 model;
  Vector2 uv;
};

void BM_PrepareVoxelInstancesReference(benchmark::State& state) {
  VoxelScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
  std::vector<DrawCommand> draws;
  const uint64_t before = engine::bench::AllocationCount();
  for (auto _ : state) {
    draws.clear();
    for (MeshRenderer* r : scene.voxels) {
      if (!r->isActiveAndEnabled()) continue;
      draws.push_back({r->mesh.get(), r->material.get(), r->transform().localToWorldMatrix(), r->uv()});
    }
    benchmark::DoNotOptimize(draws.data());
  }
  Report(state, engine::bench::AllocationCount() - before, static_cast<int>(draws.size()),
         static_cast<int>(draws.size()));
}

// 60,000 separate voxels, and a solid 40 x 40 x 40 model (64,000 voxels).
BENCHMARK(BM_PrepareVoxelInstances)->Args({60000, 0})->Args({64000, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareVoxelInstancesReference)->Args({60000, 0})->Args({64000, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
