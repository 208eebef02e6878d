/*
 * Exercises what happens to a voxel model once pieces are cut from it: which connected part stays,
 * which parts fall and in what rhythm, what is paid and shown, and when the remainder collapses. A
 * typical test builds a model from boxes of cells, knocks some voxels into fake motion, runs the
 * check routine for one pass, then compares standing voxels, money, bonus texts and the results
 * held by the scene's shared search. Money, texts and shake flags outlive a pass, so tests that
 * loop over cases clear those they compare. The last test needs no voxel stage and calls two
 * search helpers directly.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "game/destruction/FloodFill3d.h"
#include "tests/game/destruction/DestructionFixture.h"

namespace kestrabo {
namespace {

using engine::Vector3;
using engine::Vector3Int;
using fixtures::Box;

// Takes the first list by value, so the caller's boxes stay usable for later checks. Cells found
// in both lists would appear twice; BuildModel drops repeated ids.
std::vector<Vector3Int> Join(std::vector<Vector3Int> a, const std::vector<Vector3Int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Parts : fixtures::DestructionFixture {
  // Per frame of the last pass: falling voxels, shaking, rumbling.
  std::vector<int> active;
  // Both flags are sticky: OnePass only ever raises them and Settle clears them. A test that
  // expects no shake after an earlier one has to settle first.
  bool shook = false;
  bool rumbled = false;

  // The bonus text hangs from the camera: keep the camera still so that
  // positions can be compared; the shake flag still shows every shake.
  Parts() { shake->shakeAmount = 0.0f; }

  // Lets the shakes and rumbles of the last pass end.
  void Settle() {
    // Runs frames until both effects end, because one still running would be seen in the next
    // pass's first frame and counted as its own. It gives up silently after 600 frames.
    for (int i = 0; i < 600 && (shake->StartShake || sound->IsRoutineRunning(sound->rumbling)); ++i) rt.Step();
    shook = rumbled = false;
  }

  // One pass of the level's check loop, to its end.
  void OnePass() {
    // The history covers one pass only. Entry i is the falling count after frame i's step, which
    // lets a test measure the gaps between releases.
    active.clear();
    auto loop = destroy->StartRoutine(destroy->CheckForDisconectedVoxels({0.0f, 0.0f, 0.0f}));
    for (int frame = 0; frame < 3000 && destroy->IsRoutineRunning(loop); ++frame) {
      rt.Step();
      active.push_back(destroy->ActiveVoxels);
      shook |= shake->StartShake;
      rumbled |= sound->IsRoutineRunning(sound->rumbling);
      // The loop is told to stop only once it reports a finished check, so it is not cut off
      // halfway through releasing a part.
      if (destroy->RoutineFinished) destroy->CheckForDisconecions = false;
    }
    // A fatal assertion in a helper returns from the helper alone; the calling test still runs its
    // remaining checks.
    ASSERT_FALSE(destroy->IsRoutineRunning(loop));
  }
  // Takes effect without a frame step, so Standing() can be compared straight afterwards. Naming a
  // voxel that already falls changes nothing.
  void KnockOff(const std::vector<Vector3Int>& cells) {
    for (VoxelCube* v : Voxels(cells)) destroy->AssignAndTurnOnFakeGravity(v);
  }
  bool AllStand(const std::vector<Vector3Int>& cells) {
    for (VoxelCube* v : Voxels(cells))
      if (!v->isStatic) return false;
    return true;
  }
  // Not the opposite of AllStand: a list that has partly fallen fails both, and an empty list
  // passes both.
  bool NoneStands(const std::vector<Vector3Int>& cells) {
    for (VoxelCube* v : Voxels(cells))
      if (v->isStatic) return false;
    return true;
  }
  // Averages the voxels' WorldPosition fields, not their transforms. The list must not be empty,
  // as the sum is divided by its size.
  Vector3 Centre(const std::vector<Vector3Int>& cells) {
    Vector3 sum(0.0f);
    for (VoxelCube* v : Voxels(cells)) sum += v->WorldPosition;
    return sum / float(cells.size());
  }
};

TEST_F(Parts, ACutOffPartFallsAndPaysAtItsCentre) {
  // The body fills layers 0 to 2 and the loose slab lies in layer 5, so two empty layers part
  // them. With 300 of 340 voxels left standing, the collapse rule stays out of this test.
  const auto body = Box({0, 0, 0}, {10, 3, 10});  // 300
  const auto loose = Box({0, 5, 0}, {10, 6, 4});  // 40, not touching
  BuildModel(Join(body, loose));
  OnePass();
  EXPECT_TRUE(AllStand(body));
  EXPECT_TRUE(NoneStands(loose));
  EXPECT_EQ(destroy->ActiveVoxels, 40);
  EXPECT_EQ(Money(), 40);
  // Reads the money back from the stored string, which shows that the bonus was saved and not just
  // added in memory.
  EXPECT_EQ(SaveLoadManager::LoadBinaryFromString(*prefs->FindString("SaveableData"))->Money, 40);
  auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->GetComponent<engine::TextMesh>()->text, "+40");
  EXPECT_EQ(texts[0]->transform().parent(), &camera->transform());
  // Shown at the part's centre; it has been floating upwards since.
  const Vector3 at = texts[0]->transform().position(), centre = Centre(loose);
  EXPECT_NEAR(at.x, centre.x, 1e-4f);
  EXPECT_NEAR(at.z, centre.z, 1e-4f);
  EXPECT_GE(at.y, centre.y);
  EXPECT_TRUE(shook);
  EXPECT_TRUE(rumbled);
  EXPECT_EQ(FloodFill3d::Shared(rt.scene()).allGroundedVoxels.size(), 300u);
  EXPECT_EQ(FloodFill3d::Shared(rt.scene()).allDisconectedVoxels.size(), 40u);
  EXPECT_EQ(FloodFill3d::Shared(rt.scene()).myResultGrounded.size(), 1);
  EXPECT_EQ(FloodFill3d::Shared(rt.scene()).myResultGrounded.sizeOf(0), 300);
  // The next pass finds the part gone and pays nothing more.
  OnePass();
  // A part paid for twice would make this 80.
  EXPECT_EQ(Money(), 40);
  EXPECT_TRUE(FloodFill3d::Shared(rt.scene()).allDisconectedVoxels.empty());
}

// The part kept standing is the largest of those on the model's floor
// layer (the first found among equal ones); the others fall and pay, however
// large. Only with nothing left on the floor does the largest part stay
// where it is (the later found among equal ones).
TEST_F(Parts, TheSearchTakesTheStandingCellsInGridOrderWhateverOrderTheModelListsThem) {
  // What a walk of the whole grid finds: the parts are discovered in this order.
  auto gridWalk = [&] {
    // AllVoxels is indexed by cell id, so this walk yields the standing cells in ascending id
    // order, the reference for the search's own list.
    std::vector<Vector3Int> cells;
    for (const VoxelCube* v : constructor->AllVoxels)
      if (v->isModel && v->isStatic) cells.push_back(v->vector3DPosition);
    return cells;
  };
  const std::vector<Vector3Int> listed = {{2, 1, 0}, {0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {2, 0, 0}, {1, 1, 1}};
  for (const bool inGridOrder : {true, false}) {
    if (inGridOrder) {
      BuildModel(listed);
    } else {
      // Repeats BuildModel's steps without its sort, since sorted ids would hide any dependence on
      // the order in which the model lists its cells.
      std::vector<uint16_t> ids;
      for (const Vector3Int& c : listed) ids.push_back(static_cast<uint16_t>(VoxelCellId(database->VoxelGridSize, c)));
      const std::vector<uint16_t> uv(ids.size(), 0);
      database->AllModelsVoxels = {std::make_shared<VoxelData>(ids, uv, uv, nullptr)};
      destroy->ResetTrigger();
      Await(constructor->ResetVoxels(0));
      Await(constructor->BuildVoxelModel(0));
      constructor->UpdateCurrentVoxelsCount(0);
    }
    // One model voxel no longer stands, so the search has to leave it out: five of the six listed
    // cells remain.
    KnockOff({{0, 1, 0}});
    std::vector<Vector3Int> cells = {{9, 9, 9}};  // replaced, not added to
    FloodFill3d::GiveMeStaticVoxels3DCoords(*constructor, cells);
    EXPECT_EQ(cells.size(), listed.size() - 1);
    // Vector equality compares order as well as content.
    EXPECT_EQ(cells, gridWalk()) << (inGridOrder ? "ids ascending" : "ids in the model's own order");
  }
}

TEST_F(Parts, ThePartThatStandsOnTheFloorIsKept) {
  struct Case {
    const char* name;
    std::vector<Vector3Int> model;    // as built
    std::vector<Vector3Int> knocked;  // shot away before the search
    std::vector<Vector3Int> stays;
    int paid;
  };
  // More than a tenth stands after each search, so no collapse follows it.
  const auto body = Box({0, 3, 0}, {10, 4, 10});   // 100, on the legs' top layers
  const auto legA = Box({0, 0, 0}, {3, 3, 3});     // 27
  // With its top layer of 9 knocked off, each small leg keeps 18 cells. In the two-leg case 18 of
  // 154 stay, about 0.117, the closest any case here comes to the collapse limit.
  const auto legB = Box({7, 0, 7}, {10, 3, 10});   // 27
  const auto bigLeg = Box({6, 0, 0}, {11, 3, 5});  // 75
  // In the first case the knocked layers leave 18 cells of legA, 50 of bigLeg and the body of 100.
  // The 50 stay; body and small leg both fall, but only 100 is paid because 18 is too small to
  // earn a bonus. In the fourth case the parts left are 100 and 40, so the smaller one pays.
  const Case cases[] = {
      {"legs cut from under a body: the larger leg stays, the body falls", Join(Join(body, legA), bigLeg),
       Join(Box({0, 2, 0}, {3, 3, 3}), Box({6, 2, 0}, {11, 3, 5})), Box({6, 0, 0}, {11, 2, 5}), 100},
      {"two equal legs left: the first found stays", Join(Join(body, legA), legB),
       Join(Box({0, 2, 0}, {3, 3, 3}), Box({7, 2, 7}, {10, 3, 10})), Box({0, 0, 0}, {3, 2, 3}), 100},
      {"a floating largest part falls, the one on the floor stays",
       Join(Box({0, 0, 0}, {10, 1, 6}), body),
       {},
       Box({0, 0, 0}, {10, 1, 6}),
       100},
      {"nothing on the floor: the largest stays",
       Join(Join(Box({0, 0, 0}, {10, 1, 10}), Box({0, 2, 0}, {10, 4, 5})), Box({0, 2, 6}, {10, 3, 10})),
       Box({0, 0, 0}, {10, 1, 10}), Box({0, 2, 0}, {10, 4, 5}), 40},
      {"nothing on the floor, two equal parts: the later found stays",
       Join(Join(Box({0, 0, 0}, {10, 1, 10}), Box({0, 2, 0}, {10, 4, 5})), Box({0, 2, 6}, {10, 4, 11})),
       Box({0, 0, 0}, {10, 1, 10}), Box({0, 2, 6}, {10, 4, 11}), 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save->LastSavedData->Money = 0;
    BuildModel(c.model);
    KnockOff(c.knocked);
    OnePass();
    EXPECT_TRUE(AllStand(c.stays));
    // Together with AllStand this pins the exact set: all the expected cells stand, and no others.
    EXPECT_EQ(Standing(), int(c.stays.size())) << "everything else falls";
    EXPECT_EQ(Money(), c.paid);
    EXPECT_EQ(FloodFill3d::Shared(rt.scene()).allGroundedVoxels.size(), c.stays.size());
  }
}

// The cells differ by one step in both x and y, so they share an edge but no face. Only a shared
// face joins voxels into one part.
TEST_F(Parts, TwoPartsTouchingOnlyAtAnEdgeAreTwoParts) {
  BuildModel({{1, 0, 1}, {2, 1, 1}});
  OnePass();
  EXPECT_TRUE(AllStand({{1, 0, 1}})) << "on the floor";
  EXPECT_TRUE(NoneStands({{2, 1, 1}}));
}

TEST_F(Parts, BonusThreshold) {
  struct Case {
    int partSize;
    int threshold;
    int paid;
  };
  // The threshold is inclusive: 19 against 20 pays nothing, while 20 against 20 pays all 20. The
  // part falls either way; only the payment depends on its size.
  const Case cases[] = {{19, 20, 0}, {20, 20, 20}, {24, 25, 0}, {25, 25, 25}};
  const auto body = Box({0, 0, 0}, {10, 3, 10});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.partSize << " voxels, threshold " << c.threshold);
    FloodFill3d::Shared(rt.scene()).minDisconecVoxBonusStatic = c.threshold;
    save->LastSavedData->Money = 0;
    auto loose = Box({0, 6, 0}, {c.partSize, 7, 1});
    if (c.partSize > 10) loose = Join(Box({0, 6, 0}, {10, 7, 1}), Box({0, 6, 1}, {c.partSize - 10, 7, 2}));
    BuildModel(Join(body, loose));
    OnePass();
    EXPECT_TRUE(NoneStands(loose));
    EXPECT_EQ(Money(), c.paid);
    EXPECT_EQ(Texts().size(), c.paid ? 1u : 0u);
    // Texts() returns its own list, so objects can be destroyed while looping over it. Left in
    // place, they would be counted in the next case.
    for (auto* t : Texts()) rt.scene().DestroyImmediate(*t);
  }
}

TEST_F(Parts, ReleasesTheFirstAloneThenBatchesTwoFramesApart) {
  const auto body = Box({0, 0, 0}, {10, 3, 10});
  const auto loose = Box({0, 5, 0}, {10, 6, 7});  // 70: batches of 10
  BuildModel(Join(body, loose));
  OnePass();
  ASSERT_EQ(destroy->ActiveVoxels, 70);
  std::vector<int> levels;
  std::vector<size_t> changedAt;
  // Keeps only the frames where the count changed, with the first compared against the zero left
  // by the build's reset. For 70 voxels that is 1, then six batches of 10 up to 61, then the last
  // 9.
  for (size_t i = 0; i < active.size(); ++i)
    if (active[i] != (i ? active[i - 1] : 0)) {
      levels.push_back(active[i]);
      changedAt.push_back(i);
    }
  EXPECT_EQ(levels, (std::vector<int>{1, 11, 21, 31, 41, 51, 61, 70}));
  for (size_t i = 1; i < changedAt.size(); ++i) EXPECT_EQ(changedAt[i] - changedAt[i - 1], 2u) << "batch " << i;
}

TEST_F(Parts, NothingStandingMeansNothingHappens) {
  const auto model = Box({0, 0, 0}, {4, 2, 4});
  BuildModel(model);
  KnockOff(model);
  // Taken after the knocks, so it already counts all 32 voxels. With none left standing the pass
  // must add nothing, pay nothing and start no collapse.
  const int before = destroy->ActiveVoxels;
  OnePass();
  EXPECT_EQ(destroy->ActiveVoxels, before);
  EXPECT_TRUE(FloodFill3d::Shared(rt.scene()).allGroundedVoxels.empty());
  EXPECT_TRUE(FloodFill3d::Shared(rt.scene()).allDisconectedVoxels.empty());
  EXPECT_FALSE(shook);
  EXPECT_FALSE(rumbled);
  EXPECT_EQ(Money(), 0);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Parts, TheRestCollapsesOnceATenthOrLessStands) {
  struct Case {
    int standing;
    bool collapses;
  };
  // 1,000 voxels: 100 standing is 0.1f, a hair above the double 0.1.
  const Case cases[] = {{99, true}, {100, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.standing << " of 1000 standing");
    save->LastSavedData->Money = 0;
    const auto model = Box({0, 0, 0}, {10, 10, 10});
    BuildModel(model);
    ASSERT_EQ(constructor->CurrentModelVoxelsCount, 1000);
    // Leaves the bottom layer of 10 by 10. Removing one corner for the 99 case keeps the layer in
    // one piece, so whatever falls afterwards falls by collapse and not as a cut-off part.
    KnockOff(Box({0, 1, 0}, {10, 10, 10}));
    if (c.standing == 99) KnockOff({{9, 0, 9}});
    ASSERT_EQ(Standing(), c.standing);
    // The collapsing case runs first, and its shake must be over before the case that expects
    // none.
    Settle();
    OnePass();
    EXPECT_EQ(Standing(), c.collapses ? 0 : c.standing);
    EXPECT_EQ(destroy->ActiveVoxels, c.collapses ? 1000 : 1000 - c.standing);
    EXPECT_EQ(Money(), c.collapses ? c.standing : 0);
    EXPECT_EQ(shook, c.collapses);
  }
}

TEST_F(Parts, CollapseBonus) {
  struct Case {
    int standing;
    bool forced;
    int paid;
  };
  // Of 250 voxels, 19 and 20 are both under a tenth and collapse unaided, but only 20 reaches the
  // bonus size. The same 20 pay nothing when the collapse is forced.
  const Case cases[] = {{19, false, 0}, {20, false, 20}, {20, true, 0}, {60, true, 0}};
  const auto model = Box({0, 0, 0}, {10, 5, 5});  // 250
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.standing << (c.forced ? " forced" : ""));
    Settle();
    save->LastSavedData->Money = 0;
    BuildModel(model);
    // Keep a connected row of `standing` voxels at the bottom.
    std::vector<Vector3Int> keep;
    // Box runs along x first, then z, so the first 19 cells are a full row of ten and nine beside
    // it: one connected part.
    for (const auto& cell : model)
      if (int(keep.size()) < c.standing && cell.y == 0) keep.push_back(cell);
    std::vector<Vector3Int> rest;
    for (const auto& cell : model)
      if (std::find(keep.begin(), keep.end(), cell) == keep.end()) rest.push_back(cell);
    KnockOff(rest);
    destroy->FallDownAllStaticVoxels = c.forced;
    OnePass();
    // Cleared before the next case, which would otherwise count as forced too.
    destroy->FallDownAllStaticVoxels = false;
    EXPECT_EQ(Standing(), 0);
    EXPECT_EQ(Money(), c.paid);
    auto texts = Texts();
    // Fatal on purpose: the lines below read the first text, which must exist.
    ASSERT_EQ(texts.size(), c.paid ? 1u : 0u);
    if (c.paid) {
      EXPECT_EQ(texts[0]->GetComponent<engine::TextMesh>()->text, fmt::format("+{}", c.paid));
      EXPECT_NEAR(texts[0]->transform().position().x, Centre(keep).x, 1e-4f);
    }
    for (auto* t : texts) rt.scene().DestroyImmediate(*t);
  }
}

TEST_F(Parts, NoModelNoCollapseUnlessForced) {
  // Nothing standing out of a count of zero must not pass for a tenth or less.
  BuildModel({});
  ASSERT_EQ(constructor->CurrentModelVoxelsCount, 0);
  OnePass();
  EXPECT_FALSE(shook);
  destroy->FallDownAllStaticVoxels = true;
  OnePass();
  EXPECT_FALSE(shook) << "an empty collapse shakes nothing";
  EXPECT_EQ(destroy->ActiveVoxels, 0);
}

TEST(FloodFill3dShared, CameraDirectionAndLineDistance) {
  engine::Runtime rt;
  engine::SceneObject& camObject = rt.scene().CreateObject("camera");
  auto& camera = camObject.AddComponent<engine::Camera>();
  auto& constructor = rt.scene().CreateObject("constructor").AddComponent<ObjectConstructor>();
  FloodFill3d::Shared(rt.scene()).myCameraStatic = &camera;
  // Flattened to the ground, the view direction (3, -4, 4) becomes (3, 0, 4) with length 5, hence
  // 0.6 and 0.8 below.
  camObject.transform().LookAt({3.0f, -4.0f, 4.0f});
  const Vector3 dir = FloodFill3d::CameraDirNormalized(constructor);
  EXPECT_NEAR(dir.x, 0.6f, 1e-5f);
  EXPECT_NEAR(dir.y, 0.0f, 1e-6f);
  EXPECT_NEAR(dir.z, 0.8f, 1e-5f);
  // The up vector is given because the usual vertical one would be parallel to a view straight
  // down.
  camObject.transform().LookAt({0.0f, -5.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  EXPECT_EQ(FloodFill3d::CameraDirNormalized(constructor), Vector3(0.0f)) << "straight down has no direction";
  // With no camera set, the direction is zero as well.
  FloodFill3d::Shared(rt.scene()).myCameraStatic.reset();
  EXPECT_EQ(FloodFill3d::CameraDirNormalized(constructor), Vector3(0.0f));

  // The result is a signed distance along the line from its start: 4 - 1 = 3. The direction's
  // length of 2 does not scale it, points behind the start give negative values, and a zero
  // direction gives 0.
  EXPECT_FLOAT_EQ(FloodFill3d::NearestPointOnLine({1, 0, 0}, {2, 0, 0}, {4, 5, 6}), 3.0f);
  EXPECT_FLOAT_EQ(FloodFill3d::NearestPointOnLine({0, 0, 0}, {0, 0, 1}, {4, 5, -6}), -6.0f);
  EXPECT_FLOAT_EQ(FloodFill3d::NearestPointOnLine({0, 0, 0}, {0, 0, 0}, {4, 5, -6}), 0.0f);
}

}  // namespace
}  // namespace kestrabo
