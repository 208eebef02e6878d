/*
 * Adds a scope's processor time to a total, falling back to the monotonic clock; only the scope
 * that raises the depth from 0 reads the start and adds the difference.
 */
#include "engine/physics/detail/CpuTimer.h"

#include <time.h>

namespace engine::detail {

CpuTimer::CpuTimer(double& total, int& depth) : total_(total), depth_(depth) {
  if (depth_++ == 0) start_ = Now();
}

CpuTimer::~CpuTimer() {
  if (--depth_ == 0) total_ += Now() - start_;
}

double CpuTimer::Now() {
#ifdef CLOCK_THREAD_CPUTIME_ID
  timespec ts{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0) return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
#endif
  timespec mono{};
  clock_gettime(CLOCK_MONOTONIC, &mono);
  return static_cast<double>(mono.tv_sec) + mono.tv_nsec * 1e-9;
}

}  // namespace engine::detail
