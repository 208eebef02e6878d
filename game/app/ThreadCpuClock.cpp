/*
 * Turns one clock reading into fractional milliseconds: 2 s and 500000 ns become 2000.5.
 */
#include "game/app/ThreadCpuClock.h"

#include <time.h>

#include <chrono>

namespace kestrabo {

double ThreadCpuClock::NowMs() {
#ifdef CLOCK_THREAD_CPUTIME_ID
  timespec ts{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0)
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
#endif
  using Clock = std::chrono::steady_clock;
  // The steady clock's epoch is unspecified, so only differences between readings carry meaning.
  return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

}  // namespace kestrabo
