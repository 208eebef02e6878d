#pragma once
#include <cstdint>

namespace engine::bench {

// Heap allocations made since the program started. Linking this library
// replaces the global operator new with a counting one.
uint64_t AllocationCount();

// For allocators of their own (Bullet's) to be counted as well.
void CountAllocation();

}  // namespace engine::bench
