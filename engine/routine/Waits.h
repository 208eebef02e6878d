#pragma once
#include "engine/routine/Routine.h"

namespace engine {

enum class WaitKind : unsigned char { None, NextFrame, GameSeconds, RealSeconds };

// Records what the innermost routine of a task waits for.
void SuspendTask(RoutineTask& task, WaitKind kind, double seconds);

template <WaitKind K>
struct WaitAwaiter {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { SuspendTask(*h.promise().task, K, seconds); }
  void await_resume() const noexcept {}
};

// Resume on the next frame, whatever the time scale.
struct NextFrame {
  WaitAwaiter<WaitKind::NextFrame> operator co_await() const noexcept { return {0.0}; }
};

// Resume after this many seconds of game time (stands still at time scale 0).
struct Seconds {
  double seconds = 0.0;
  explicit Seconds(double s) : seconds(s) {}
  WaitAwaiter<WaitKind::GameSeconds> operator co_await() const noexcept { return {seconds}; }
};

// Resume after this many seconds of real time.
struct RealSeconds {
  double seconds = 0.0;
  explicit RealSeconds(double s) : seconds(s) {}
  WaitAwaiter<WaitKind::RealSeconds> operator co_await() const noexcept { return {seconds}; }
};

}  // namespace engine
