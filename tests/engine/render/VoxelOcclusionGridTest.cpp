/*
 * Checks how a voxel grid tracks which cells stand and which are enclosed. A cell stands only
 * while it is both live and marked, and the two flags change independently. Each change also
 * updates the masks of the cells around it, from which a test can tell who its neighbours are.
 * Fixed cases cover single changes, and a long random run compares the masks with a full recount.
 */
#include <gtest/gtest.h>

#include "engine/random/Random.h"
#include "engine/render/VoxelOcclusionGrid.h"

namespace engine::test {
namespace {

// Fills every cell of a grid (all live and standing).
void Fill(VoxelOcclusionGrid& g) {
  // Setting live is enough, because the cells of a new grid are already marked.
  for (int id = 0; id < g.cellCount(); ++id) g.SetLive(id, true);
}

TEST(VoxelOcclusionGridTest, IdsAndCoordinatesAgreeForEveryCell) {
  VoxelOcclusionGrid g({5, 4, 3});
  for (int id = 0; id < g.cellCount(); ++id) {
    Vector3Int c = g.Coordinate(id);
    EXPECT_EQ(g.CellId(c.x, c.y, c.z), id);
  }
  // The last id is 5 * 4 * 3 - 1 = 59, the far corner, which catches swapped axes as the three
  // sizes differ.
  EXPECT_EQ(g.Coordinate(g.cellCount() - 1), Vector3Int(4, 3, 2));
}

TEST(VoxelOcclusionGridTest, OnlyEnclosedCellsAreHidden) {
  VoxelOcclusionGrid g({3, 3, 3});
  Fill(g);
  const int centre = g.CellId(1, 1, 1);
  EXPECT_TRUE(g.hidden(centre));
  EXPECT_EQ(g.CountHidden(), 1);  // every other cell touches the grid's edge

  struct Case {
    const char* what;
    Vector3Int cell;
    bool centreHidden;
  };
  // The cells differ from the centre on one, two and three axes. Only the first shares a face with
  // it, so only that one uncovers it.
  const Case cases[] = {
      {"a face neighbour falls", {1, 2, 1}, false},
      {"an edge neighbour falls", {0, 2, 1}, true},
      {"a corner neighbour falls", {0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int id = g.CellId(c.cell.x, c.cell.y, c.cell.z);
    g.SetMarked(id, false);
    EXPECT_EQ(g.hidden(centre), c.centreHidden);
    // Restores the full block so that each case starts from the same state.
    g.SetMarked(id, true);
    EXPECT_TRUE(g.hidden(centre));
  }
}

TEST(VoxelOcclusionGridTest, ARendererSwitchedOffStopsStanding) {
  VoxelOcclusionGrid g({3, 3, 3});
  Fill(g);
  const int centre = g.CellId(1, 1, 1), below = g.CellId(1, 0, 1);
  g.SetLive(below, false);
  EXPECT_FALSE(g.standing(below));
  EXPECT_FALSE(g.hidden(centre));
  // Marked fallen while off: switching it back on does not make it stand.
  g.SetMarked(below, false);
  // Live again but still unmarked, so the cell does not stand and the centre stays visible until
  // the mark returns.
  g.SetLive(below, true);
  EXPECT_FALSE(g.hidden(centre));
  g.SetMarked(below, true);
  EXPECT_TRUE(g.hidden(centre));
  EXPECT_EQ(g.standingCount(), 27);
}

// The incremental neighbour masks must equal a from-scratch count after any
// sequence of changes.
TEST(VoxelOcclusionGridTest, NeighbourMasksMatchABruteForceCountAfterRandomChanges) {
  const Vector3Int size{6, 5, 7};
  VoxelOcclusionGrid g(size);
  // The fixed seed makes a failure repeatable.
  Random random(42);
  // 4000 changes over 210 cells touch each about 19 times on average. With both flags set at odds
  // of 0.7, roughly half the cells stand at the end, so the masks are well mixed.
  for (int step = 0; step < 4000; ++step) {
    int id = random.Range(0, g.cellCount());
    if (random.value() < 0.5f)
      g.SetLive(id, random.value() < 0.7f);
    else
      g.SetMarked(id, random.value() < 0.7f);
  }
  for (int id = 0; id < g.cellCount(); ++id) {
    const Vector3Int c = g.Coordinate(id);
    uint32_t mask = 0;
    for (int dz = -1; dz <= 1; ++dz)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          if (!dx && !dy && !dz) continue;
          Vector3Int p = c + Vector3Int(dx, dy, dz);
          // Positions beyond the edge leave their bit clear, so a border cell never has a full
          // mask.
          if (glm::any(glm::lessThan(p, Vector3Int(0))) || glm::any(glm::greaterThanEqual(p, size))) continue;
          // Offsets -1 to 1 become digits 0 to 2 in base 3, x lowest: (-1, -1, -1) is bit 0 and
          // (1, 1, 1) is bit 26. Bit 13, the cell itself, stays clear.
          if (g.standing(g.CellId(p.x, p.y, p.z))) mask |= 1u << ((dx + 1) + 3 * (dy + 1) + 9 * (dz + 1));
        }
    ASSERT_EQ(g.neighbourMask(id), mask) << "cell " << id;
    ASSERT_EQ(g.standing(id), g.live(id) && g.marked(id));
  }
}

TEST(VoxelOcclusionGridTest, IdsOutsideTheGridAreIgnored) {
  VoxelOcclusionGrid g({2, 2, 2});
  g.SetLive(-1, true);
  // Valid ids run from 0 to 7, so 8 is the first one past the end.
  g.SetLive(8, true);
  g.SetMarked(100, false);
  EXPECT_EQ(g.standingCount(), 0);
}

}  // namespace
}  // namespace engine::test
