// Bullet allocates through its own hook, not operator new: route it to the
// benchmarks' counter so the per-step figures include Bullet's allocations.
#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

#include "bench/common/AllocationCounter.h"

namespace {

void* CountedMalloc(size_t size) {
  engine::bench::CountAllocation();
  return std::malloc(size);
}

// Installed before main, ahead of any Bullet allocation.
const bool gInstalled = [] {
  btAlignedAllocSetCustom(&CountedMalloc, &std::free);
  return true;
}();

}  // namespace
