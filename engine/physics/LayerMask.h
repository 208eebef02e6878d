#pragma once
#include <cstdint>

namespace engine {

// A layer mask has bit i set for layer i (0..31).
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr uint32_t kNoLayers = 0u;

inline constexpr uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? (1u << static_cast<uint32_t>(layer)) : 0u;
}

inline constexpr bool MaskContains(uint32_t mask, int layer) {
  return (mask & LayerBit(layer)) != 0;
}

}  // namespace engine
