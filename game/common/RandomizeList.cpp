#include "game/common/RandomizeList.h"

#include <chrono>
#include <random>

namespace kestrabo {

engine::Random RandomizeList::MakeGenerator(int mySeed) {
  if (mySeed != kUnseeded) return engine::Random(static_cast<uint32_t>(mySeed));
  uint32_t seed;
  try {
    std::random_device device;
    seed = device();
  } catch (const std::exception&) {
    // No entropy device (some sandboxes): the clock is random enough for an unseeded shuffle.
    seed = static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  }
  return engine::Random(seed);
}

}  // namespace kestrabo
