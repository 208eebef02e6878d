/*
 * Drives started coroutines from frame to frame. Start puts a routine into a task slot and runs it
 * at once up to its first wait, which SuspendTask records in the task; control then returns to
 * Resume. Tick later resumes each task whose wait is over, and it needs the clock moved on first,
 * since a task is not resumed in the frame it suspended in.
 */
#include "engine/routine/RoutineScheduler.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/time/Time.h"

namespace engine {

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    // The parent becomes the innermost routine again before it continues, so its next wait resumes
    // the right coroutine.
    p.task->current = p.parent;
    return p.parent;
  }
  if (p.task) p.task->finished = true;
  return coro::noop_coroutine();
}

coro::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  // The child shares its parent's task, so a wait at any depth suspends the whole chain.
  RoutineTask* task = parent.promise().task;
  child.promise().task = task;
  child.promise().parent = parent;
  task->current = child;
  return child;
}

void SuspendTask(RoutineTask& task, WaitKind kind, double seconds) {
  const Time& t = task.scheduler->time();
  task.wait = kind;
  task.suspendFrame = t.frameCount;
  switch (kind) {
    case WaitKind::GameSeconds:
      task.until = t.time + seconds;
      break;
    case WaitKind::RealSeconds:
      task.until = t.realtimeSinceStartup + seconds;
      break;
    default:
      task.until = 0.0;
      break;
  }
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& t : tasks_) t.root = Routine();
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
  if (!routine.valid() || routine.done()) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(tasks_.size());
    tasks_.emplace_back();
  }
  RoutineTask& t = tasks_[index];
  // A new generation makes handles to the slot's earlier routine stale.
  t.generation++;
  t.root = std::move(routine);
  t.current = t.root.handle();
  t.current.promise().task = &t;
  t.current.promise().parent = {};
  t.host = host;
  t.wait = WaitKind::None;
  t.live = true;
  t.finished = false;
  t.stopRequested = false;
  t.scheduler = this;
  liveCount_++;
  if (host) host->routineCount_++;
  // Built before Resume, because a routine that never waits has already ended and freed its slot
  // when Resume returns.
  RoutineHandle handle{index, t.generation};
  Resume(index);
  return handle;
}

void RoutineScheduler::Resume(uint32_t index) {
  RoutineTask& t = tasks_[index];
  t.running = true;
  t.wait = WaitKind::None;
  t.current.resume();
  RoutineTask& after = tasks_[index];
  after.running = false;
  if (after.finished || after.stopRequested) Free(index);
}

void RoutineScheduler::Free(uint32_t index) {
  RoutineTask& t = tasks_[index];
  if (!t.live) return;
  // The host is released even when the routine is still running, so the second Free, from Resume,
  // cannot lower its count twice.
  if (t.host) {
    t.host->routineCount_--;
    t.host = nullptr;
  }
  if (t.running) {
    // A routine stopped from inside itself ends at its next wait.
    t.stopRequested = true;
    return;
  }
  t.live = false;
  t.current = {};
  // Destroying a coroutine frame is only allowed while it is suspended, which is why a running
  // task was turned away above.
  t.root = Routine();  // destroys the whole nested chain
  liveCount_--;
  free_.push_back(index);
}

void RoutineScheduler::Stop(RoutineHandle h) {
  if (!IsRunning(h)) return;
  Free(h.index);
}

void RoutineScheduler::StopAll(Component* host) {
  if (!host || host->routineCount_ == 0) return;
  for (uint32_t i = 0; i < tasks_.size() && host->routineCount_ > 0; ++i) {
    if (tasks_[i].live && tasks_[i].host == host) Free(i);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
  if (!h || h.index >= tasks_.size()) return false;
  const RoutineTask& t = tasks_[h.index];
  return t.live && !t.stopRequested && t.generation == h.generation;
}

void RoutineScheduler::Tick() {
  const int64_t frame = time_.frameCount;
  // Slots appended during the loop lie beyond count; a reused slot is skipped through its
  // suspendFrame.
  const size_t count = tasks_.size();
  for (uint32_t i = 0; i < count; ++i) {
    RoutineTask& t = tasks_[i];
    if (!t.live || t.running || t.stopRequested || t.suspendFrame >= frame) continue;
    bool due = false;
    switch (t.wait) {
      case WaitKind::NextFrame:
        due = true;
        break;
      case WaitKind::GameSeconds:
        // The small tolerance keeps rounding in the summed time from costing an extra frame.
        due = time_.time >= t.until - 1e-9;
        break;
      case WaitKind::RealSeconds:
        due = time_.realtimeSinceStartup >= t.until - 1e-9;
        break;
      case WaitKind::None:
        due = false;
        break;
    }
    if (due) Resume(i);
  }
}

}  // namespace engine
