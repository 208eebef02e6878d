/*
 * Counts heap allocations by backing the global operator new and Bullet's allocator with malloc
 * and adding to one shared atomic; frees are not subtracted, so the cost of a stretch of code is
 * the difference between two readings.
 */
#include "bench/physics/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> gAllocations{0};

void* CountedMalloc(size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}

// Installed before main, ahead of any Bullet allocation.
const bool gInstalled = [] {
  btAlignedAllocSetCustom(&CountedMalloc, &std::free);
  return true;
}();

}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
  // asks for one.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  // Forwarding counts an array allocation once.
  return ::operator new(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace engine::bench {

uint64_t AllocationCount() {
  (void)gInstalled;
  return gAllocations.load(std::memory_order_relaxed);
}

}  // namespace engine::bench
