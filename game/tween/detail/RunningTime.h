#pragma once
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace kestrabo::detail {

// `const engine::Time& time = co_await RunningTime{};` gives a routine the
// clocks of the runtime whose scheduler runs it, without suspending. The
// tween routines are built by static functions with no host, so this is how
// they find the frame time once they have been started or awaited.
struct RunningTime {
  const engine::Time* time = nullptr;

  bool await_ready() const noexcept { return false; }
  bool await_suspend(engine::Routine::Handle h) noexcept {
    time = &h.promise().task->scheduler->time();
    return false;  // resume at once
  }
  const engine::Time& await_resume() const noexcept { return *time; }
};

}  // namespace kestrabo::detail
