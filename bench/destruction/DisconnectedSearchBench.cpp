// The disconnected-part search (flood fill into face-connected parts, then
// largest first) on models of 30,000 and 60,000 standing voxels, against
// the plain hash-set and stack version. Heap allocations are counted by
// replacing the global operator new; `allocs` is per search.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "game/destruction/detail/ComponentSearch.h"
#include "tests/game/destruction/BlobModels.h"
#include "tests/game/destruction/LiteralFloodFill.h"

namespace {

using engine::Vector3Int;
const Vector3Int kGrid{40, 40, 40};

// Lumpy models with ragged borders and a few dozen to a couple of hundred
// loose bits: what the check, which runs four times a second, finds after
// explosions have torn into a model.
const std::vector<Vector3Int>& Model(int count) {
  static std::vector<Vector3Int> m30 = kestrabo::fixtures::BlobModel(kGrid, 30000, 11, 6, 0.05f);
  static std::vector<Vector3Int> m60 = kestrabo::fixtures::BlobModel(kGrid, 60000, 12, 6, 0.05f);
  return count == 30000 ? m30 : m60;
}

std::vector<std::vector<Vector3Int>> LiteralSearch(const std::vector<Vector3Int>& cells) {
  auto components = kestrabo::fixtures::LiteralFloodFill(kGrid, cells);
  std::stable_sort(components.begin(), components.end(),
                   [](const auto& a, const auto& b) { return a.size() < b.size(); });
  std::reverse(components.begin(), components.end());
  return components;
}

// Both versions must give the same parts with their cells in the same
// order, or the figures mean nothing.
void CheckSame(const std::vector<Vector3Int>& cells) {
  kestrabo::detail::ComponentSearch search;
  kestrabo::detail::VoxelComponents out;
  std::vector<int> order;
  search.Run(kGrid, cells, out);
  search.LargestFirst(out, order);
  auto expected = LiteralSearch(cells);
  bool same = expected.size() == order.size();
  for (size_t i = 0; same && i < order.size(); ++i) {
    auto part = out[order[i]];
    same = std::equal(part.begin(), part.end(), expected[i].begin(), expected[i].end());
  }
  if (!same) {
    std::fprintf(stderr, "disconnected search differs from the plain flood fill\n");
    std::abort();
  }
}

void BM_DisconnectedSearch(benchmark::State& state) {
  const auto& cells = Model(static_cast<int>(state.range(0)));
  CheckSame(cells);
  kestrabo::detail::ComponentSearch search;
  kestrabo::detail::VoxelComponents out;
  std::vector<int> order;
  search.Run(kGrid, cells, out);  // warm up: buffers reach their size
  search.LargestFirst(out, order);
  const uint64_t before = engine::bench::AllocationCount();
  for (auto _ : state) {
    search.Run(kGrid, cells, out);
    search.LargestFirst(out, order);
    benchmark::DoNotOptimize(order.data());
  }
  state.counters["allocs"] =
      benchmark::Counter(double(engine::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["parts"] = double(out.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DisconnectedSearchReference(benchmark::State& state) {
  const auto& cells = Model(static_cast<int>(state.range(0)));
  size_t parts = 0;
  const uint64_t before = engine::bench::AllocationCount();
  for (auto _ : state) {
    auto components = LiteralSearch(cells);
    parts = components.size();
    benchmark::DoNotOptimize(components.data());
  }
  state.counters["allocs"] =
      benchmark::Counter(double(engine::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  state.counters["parts"] = double(parts);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_DisconnectedSearch)->Arg(30000)->Arg(60000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisconnectedSearchReference)->Arg(30000)->Arg(60000)->Unit(benchmark::kMicrosecond);

}  // namespace
