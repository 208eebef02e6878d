#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/routine/Waits.h"

namespace engine {

class Component;
struct Time;

// Names a started routine; stays valid (and harmless) after it has ended.
struct RoutineHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  explicit operator bool() const { return index != UINT32_MAX; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// One started routine and the chain of routines nested inside it.
struct RoutineTask {
  Routine root;
  Routine::Handle current;  // innermost running routine
  Component* host = nullptr;
  uint32_t generation = 0;
  WaitKind wait = WaitKind::None;
  double until = 0.0;
  int64_t suspendFrame = 0;
  bool live = false;
  bool finished = false;
  bool running = false;
  bool stopRequested = false;
  class RoutineScheduler* scheduler = nullptr;
};

// Runs every started routine. Tasks live in a deque so their addresses stay
// put while routines start others; freed slots are reused, so a steady
// stream of waits allocates nothing.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();

  RoutineHandle Start(Component* host, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Component* host);
  bool IsRunning(RoutineHandle handle) const;

  // Resumes every routine whose wait is over. Routines started during this
  // call wait for the next frame even if their wait is already over.
  void Tick();

  int liveCount() const { return liveCount_; }
  const Time& time() const { return time_; }

 private:
  void Resume(uint32_t index);
  void Free(uint32_t index);

  const Time& time_;
  std::deque<RoutineTask> tasks_;
  std::vector<uint32_t> free_;
  int liveCount_ = 0;
};

}  // namespace engine
