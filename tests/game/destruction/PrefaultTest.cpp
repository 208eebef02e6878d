#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/destruction/FloodFill3dState.h"
#include "game/destruction/detail/Prefault.h"

namespace kestrabo {
namespace {

// A frame's budget at a time: the elements and their count stay, the room
// grows once, and each call writes no more than its budget.
TEST(Prefault, ReadiesRoomABudgetAtATimeAndKeepsWhatIsThere) {
  std::vector<uint64_t> v = {7, 8, 9};
  detail::Prefaulted done;
  int calls = 0;
  const void* block = nullptr;
  for (;;) {
    size_t budget = 100 * sizeof(uint64_t) + 3;
    const bool ready = detail::Prefault(v, 1000, done, budget);
    ++calls;
    EXPECT_EQ(v, (std::vector<uint64_t>{7, 8, 9}));
    EXPECT_GE(v.capacity(), 1000u);
    if (block) {
      EXPECT_EQ(v.data(), block) << "one block, reserved once";
    }
    block = v.data();
    if (ready) break;
    EXPECT_LT(budget, sizeof(uint64_t)) << "a call short of the end spends its budget";
    ASSERT_LT(calls, 20);
  }
  EXPECT_EQ(calls, 10) << "997 elements past the three held, 100 a call";
  size_t budget = 1 << 20;
  EXPECT_TRUE(detail::Prefault(v, 1000, done, budget));
  EXPECT_EQ(budget, size_t{1} << 20) << "nothing left to write";

  // A larger want moves the elements to a new block, which starts afresh.
  size_t small = 8 * sizeof(uint64_t);
  EXPECT_FALSE(detail::Prefault(v, 5000, done, small));
  EXPECT_EQ(v, (std::vector<uint64_t>{7, 8, 9}));
  EXPECT_EQ(done.written, 11u);
}

// The search's buffers are ready for a model over a few calls, and a
// search of that model then runs in them.
TEST(Prefault, TheSearchStateIsReadiedForAModelAndSearchesIt) {
  FloodFill3dState s;
  const size_t voxels = 4000;
  int calls = 0;
  while (!s.prefaulted) {
    s.Prefault(voxels, 16 * 1024);
    ASSERT_LT(++calls, 100);
  }
  EXPECT_GT(calls, 1) << "more than one call's budget";
  EXPECT_GE(s.cells.capacity(), voxels);
  EXPECT_GE(s.allGroundedVoxels.capacity(), voxels);
  EXPECT_TRUE(s.cells.empty());
  EXPECT_TRUE(s.allGroundedVoxels.empty());

  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 20; ++y)
      for (int z = 0; z < 10; ++z) s.cells.push_back({x, y, z});
  s.search.Run({20, 20, 20}, s.cells, s.myResultAllUnsorted);
  ASSERT_EQ(s.myResultAllUnsorted.size(), 1);
  EXPECT_EQ(s.myResultAllUnsorted.sizeOf(0), 4000);

  // A larger model readies again.
  s.Prefault(2 * voxels, 16 * 1024);
  EXPECT_FALSE(s.prefaulted);
}

}  // namespace
}  // namespace kestrabo
