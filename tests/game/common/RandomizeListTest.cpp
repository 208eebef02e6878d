#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/random/Random.h"
#include "game/common/RandomizeList.h"

namespace kestrabo {
namespace {

std::vector<int> Iota(int n) {
  std::vector<int> v(static_cast<size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

// The order the model list, the special gun and the bird rewards depend
// on: k drawn from 0..n-1, then n lowered and positions k and n swapped.
std::vector<int> ReferenceShuffle(std::vector<int> v, uint32_t seed) {
  engine::Random r(seed);
  for (int n = static_cast<int>(v.size()); n > 1;) {
    int k = r.Range(0, n);
    --n;
    std::swap(v[static_cast<size_t>(k)], v[static_cast<size_t>(n)]);
  }
  return v;
}

TEST(RandomizeList, SeededShuffleFollowsTheFixedDrawOrder) {
  for (int seed : {0, 1, 4, 17, 123456}) {
    for (int n : {2, 3, 10, 64}) {
      std::vector<int> list = Iota(n);
      RandomizeList::Shuffle(list, seed);
      EXPECT_EQ(list, ReferenceShuffle(Iota(n), static_cast<uint32_t>(seed))) << "seed " << seed << " n " << n;
    }
  }
}

TEST(RandomizeList, SameSeedAndLengthGiveTheSameOrderWhateverTheContent) {
  std::vector<int> numbers = Iota(12);
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) names.push_back(fmt::format("m{}", i));
  RandomizeList::Shuffle(numbers, 7);
  RandomizeList::Shuffle(names, 7);
  for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(names[i], fmt::format("m{}", numbers[i]));
}

TEST(RandomizeList, ShuffleIsAPermutationAndAppliesToItsPreviousResult) {
  std::vector<int> list = Iota(20);
  RandomizeList::Shuffle(list, 20);
  std::vector<int> once = list;
  RandomizeList::Shuffle(list, 20);
  // A repeated call shuffles further from where the last one left the list.
  EXPECT_EQ(list, ReferenceShuffle(once, 20));
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, Iota(20));
}

TEST(RandomizeList, ShortListsAreLeftAlone) {
  std::vector<int> empty;
  RandomizeList::Shuffle(empty, 3);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one{42};
  RandomizeList::Shuffle(one, RandomizeList::kUnseeded);
  EXPECT_EQ(one, std::vector<int>{42});
}

// Seeds 0..5999 over three entries: every one of the six orders should come
// up about a thousand times. A biased shuffle (a draw from 0..n-2, say)
// never reaches some orders at all.
TEST(RandomizeList, SeededOrdersAreEvenlySpread) {
  std::map<std::vector<int>, int> counts;
  for (int seed = 0; seed < 6000; ++seed) {
    std::vector<int> list{0, 1, 2};
    RandomizeList::Shuffle(list, seed);
    counts[list]++;
  }
  ASSERT_EQ(counts.size(), 6u);
  for (const auto& [order, count] : counts) EXPECT_NEAR(count, 1000, 150);
}

TEST(RandomizeList, UnseededShufflesDiffer) {
  // Ten unseeded shuffles of 32 entries all alike would be a fixed seed.
  std::vector<int> first = Iota(32);
  RandomizeList::Shuffle(first, RandomizeList::kUnseeded);
  bool anyDifferent = false;
  for (int i = 0; i < 10 && !anyDifferent; ++i) {
    std::vector<int> other = Iota(32);
    RandomizeList::Shuffle(other, RandomizeList::kUnseeded);
    anyDifferent = other != first;
  }
  EXPECT_TRUE(anyDifferent);
}

TEST(RandomizeList, WorksOnFixedArrays) {
  std::array<int, 5> a{0, 1, 2, 3, 4};
  RandomizeList::Shuffle(a, 9);
  std::vector<int> expected = ReferenceShuffle(Iota(5), 9);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), expected.begin()));
}

}  // namespace
}  // namespace kestrabo
