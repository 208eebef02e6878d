// One frame of 10,000 live tweens, and of 10,000 routines that each wait one
// frame, against plain loops doing the same work. Heap allocations are
// counted by replacing the global operator new; `allocs_per_frame` must stay
// 0 once the routines run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Waits.h"
#include "game/tween/AnimateFlouts.h"
#include "game/tween/AnimationCoroutine.h"
#include "game/tween/Easing.h"

namespace {

using kestrabo::AnimationCoroutine;
using kestrabo::EasingFunction;
using kestrabo::LoopType;

// Adds nothing to Component: it is only there to own the routines started through StartRoutine.
class Host : public engine::Component {};

constexpr float kDuration = 1.5f;
constexpr double kFrame = 1.0 / 60.0;

// Runs warm-up frames, then measures frames, reporting allocations per frame.
template <class Frame>
void MeasureFrames(benchmark::State& state, Frame frame) {
  // These frames run before the counter is read, so allocations made on the first frames stay out
  // of the figure.
  for (int i = 0; i < 3; ++i) frame();
  const uint64_t before = engine::bench::AllocationCount();
  for (auto _ : state) frame();
  // kAvgIterations divides the difference by the number of iterations: 30 allocations over 300
  // frames would show as 0.1.
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(engine::bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
  // One frame handles range(0) items, so a benchmark that calls this must be registered with its
  // item count as the first argument.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TweenFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Runtime runtime(engine::Runtime::Options{1, kFrame});
  Host& host = runtime.scene().CreateObject("tweens").AddComponent<Host>();
  runtime.Step();
  // Sized once and not resized afterwards, because the setters below keep raw pointers to its
  // elements.
  std::vector<float> values(static_cast<size_t>(n));
  std::vector<std::shared_ptr<kestrabo::AnimateFlouts>> tweens;
  for (int i = 0; i < n; ++i) {
    float* slot = &values[static_cast<size_t>(i)];
    // End values cycle from 1 to 7: for i = 9, 9 % 7 is 2, so the tween runs from 0 to 3.
    auto tween = std::make_shared<kestrabo::AnimateFlouts>([slot](float v) { *slot = v; }, 0.0f,
                                                           static_cast<float>(i % 7) + 1.0f, kDuration);
    tween->Ease(kestrabo::Ease::Out, kestrabo::With::Back).Looping(LoopType::PingPong, 0);
    host.StartRoutine(tween->Run());
    tweens.push_back(std::move(tween));
  }
  MeasureFrames(state, [&] { runtime.Step(); });
  benchmark::DoNotOptimize(values.data());
  state.counters["live"] = runtime.routines().liveCount();
}

// The same work as a plain loop: fold, ease and interpolate, then call each setter.
void BM_TweenFrameReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // What one tween needs without a routine; t is its elapsed time in seconds, not a fraction.
  struct Plain {
    std::function<void(float)> setter;
    EasingFunction easing;
    float from, to, t;
  };
  std::vector<float> values(static_cast<size_t>(n));
  std::vector<Plain> tweens;
  tweens.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float* slot = &values[static_cast<size_t>(i)];
    // Same easing, range and duration as in BM_TweenFrame; change both together or the figures no
    // longer compare.
    tweens.push_back({[slot](float v) { *slot = v; },
                      kestrabo::Easing::GetEasingMethod(kestrabo::Ease::Out, kestrabo::With::Back), 0.0f,
                      static_cast<float>(i % 7) + 1.0f, 0.0f});
  }
  const float dt = static_cast<float>(kFrame);
  MeasureFrames(state, [&] {
    for (Plain& p : tweens) {
      // t keeps growing and is not wrapped here; ProcessLooping gets the time in durations, so t =
      // 2.25 goes in as 2.25 / 1.5 = 1.5.
      const float w = p.easing(AnimationCoroutine::ProcessLooping(LoopType::PingPong, p.t / kDuration));
      // The weight is not clamped, so an easing result above 1 passes the end value: from 0 to 3,
      // w = 1.1 gives 3.3.
      p.setter(p.from + (p.to - p.from) * w);
      p.t += dt;
    }
  });
  benchmark::DoNotOptimize(values.data());
}

// The loop has no exit, so the routine stays live for the whole measurement. It holds a reference
// to the caller's counter, which must exist whenever the routine is resumed.
engine::Routine WaitEveryFrame(int& ticks) {
  for (;;) {
    ++ticks;
    co_await engine::NextFrame{};
  }
}

void BM_WaitingRoutinesFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Runtime runtime(engine::Runtime::Options{1, kFrame});
  Host& host = runtime.scene().CreateObject("waiters").AddComponent<Host>();
  runtime.Step();
  int ticks = 0;
  // All the routines add to one counter, which keeps their own work to an increment and leaves the
  // cost of resuming them as the main part of the figure.
  for (int i = 0; i < n; ++i) host.StartRoutine(WaitEveryFrame(ticks));
  MeasureFrames(state, [&] { runtime.Step(); });
  benchmark::DoNotOptimize(ticks);
  state.counters["live"] = runtime.routines().liveCount();
}

// The same per-frame work as a list of plain callbacks.
void BM_WaitingRoutinesFrameReference(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int ticks = 0;
  // The vector is filled with n copies of one callback, all adding to the same ticks, before
  // MeasureFrames starts counting.
  std::vector<std::function<void()>> callbacks(static_cast<size_t>(n), [&ticks] { ++ticks; });
  MeasureFrames(state, [&] {
    for (auto& c : callbacks) c();
  });
  benchmark::DoNotOptimize(ticks);
}

// The argument arrives as range(0), which sets both the number of tweens or routines and the items
// per frame; give each benchmark and its reference the same value.
BENCHMARK(BM_TweenFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenFrameReference)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaitingRoutinesFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaitingRoutinesFrameReference)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
