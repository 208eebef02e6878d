#pragma once
#include <cstdint>

namespace engine::bench {

// Heap allocations made since the program started: C++ new and Bullet's own allocator.
uint64_t AllocationCount();

}  // namespace engine::bench
