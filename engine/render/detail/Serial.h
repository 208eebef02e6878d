#pragma once
#include <atomic>
#include <cstdint>

namespace engine::detail {

// Process-wide serial numbers for meshes and textures, so GPU caches never
// mistake a new object for a dead one that had the same address.
inline uint64_t NextSerial() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine::detail
