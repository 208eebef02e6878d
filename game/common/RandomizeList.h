#pragma once
#include <cstddef>
#include <utility>

#include "engine/random/Random.h"

namespace kestrabo {

// The shared in-place shuffle (Fisher-Yates from the last position down).
// A seed of -1 leaves the order to chance; any other seed gives the same
// order for the same list length on every run and every machine, which the
// model order, the special gun and the bird rewards rely on.
class RandomizeList {
 public:
  static constexpr int kUnseeded = -1;

  template <class List>
  static void Shuffle(List& list, int mySeed) {
    engine::Random generator = MakeGenerator(mySeed);
    int n = static_cast<int>(list.size());
    while (n > 1) {
      const int k = generator.Range(0, n);
      --n;
      using std::swap;
      swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
    }
  }

  // Seeded with mySeed, or from the system's entropy source for kUnseeded.
  static engine::Random MakeGenerator(int mySeed);
};

}  // namespace kestrabo
