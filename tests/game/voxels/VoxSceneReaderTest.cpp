#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <tuple>

#include "game/voxels/VoxSceneReader.h"
#include "game/voxels/VoxWriter.h"
#include "game/voxels/detail/VoxSceneGraph.h"
#include "tests/game/voxels/ModelShapes.h"
#include "tests/game/voxels/SceneShapes.h"

namespace kestrabo {
namespace {

using test::Block;
using test::GroupNode;
using test::ShapeNode;
using test::SideBySide;
using test::TransformNode;

using Cell = std::tuple<int, int, int, int>;  // editor coordinates and colour

std::set<Cell> CellsOf(const VoxScene& s) {
  std::set<Cell> out;
  for (uint64_t c : s.cells)
    out.insert({s.origin.x + VoxScene::X(c), s.origin.y + VoxScene::Y(c), s.origin.z + VoxScene::Z(c),
                VoxScene::ColorIndexOf(c)});
  return out;
}

TEST(VoxSceneReader, PlacesEveryShapeAsTheEditorShowsIt) {
  const VoxSceneResult r = ReadVoxScene(test::ThreeShapeScene());
  ASSERT_TRUE(r) << r.error;
  const VoxScene& s = *r.scene;
  EXPECT_EQ(s.origin, engine::Vector3Int(-6, -2, 0));
  EXPECT_EQ(s.size, engine::Vector3Int(12, 4, 10));
  EXPECT_EQ(s.cells.size(), 240u + 64u + 6u);  // the hidden layer's block is left out
  EXPECT_EQ(s.shapes, 3);
  EXPECT_EQ(s.hiddenShapes, 1);
  const std::set<Cell> cells = CellsOf(s);
  EXPECT_TRUE(cells.count({-5, -2, 0, 80}) && cells.count({4, 1, 5, 80}));   // body corners
  EXPECT_TRUE(cells.count({-6, -2, 6, 60}) && cells.count({-3, 1, 9, 60}));  // head corners
  // The tail stands upright beside the body, its tip at the top.
  for (int z = 1; z <= 5; ++z) EXPECT_TRUE(cells.count({5, 0, z, 50})) << z;
  EXPECT_TRUE(cells.count({5, 0, 6, 200}));
}

// A turned model covers exactly the cells an unturned model of its turned
// size would, whatever the rotation, odd and even extents alike: the
// editor turns a model about its centre.
TEST(VoxSceneReader, TurnsAModelAboutItsCentre) {
  int rotations = 0;
  for (int byte = 0; byte < 128; ++byte) {
    std::array<std::array<int, 3>, 3> r{};
    if (!detail::DecodeVoxRotation(byte, r)) continue;
    ++rotations;
    SCOPED_TRACE(byte);
    VoxModel m = Block(3, 4, 5, 1);
    m.voxels.front().colorIndex = 9;  // marks the model's (0, 0, 0)
    VoxWriteOptions o;
    o.nodes = SideBySide({{{7, -3, 11}, byte}});
    const VoxSceneResult turned = ReadVoxScene(WriteVox(m, o));
    ASSERT_TRUE(turned) << turned.error;
    const int size[3] = {3, 4, 5};
    const engine::Vector3Int turnedSize(size[std::abs(r[0][1]) + 2 * std::abs(r[0][2])],
                                        size[std::abs(r[1][1]) + 2 * std::abs(r[1][2])],
                                        size[std::abs(r[2][1]) + 2 * std::abs(r[2][2])]);
    EXPECT_EQ(turned.scene->size, turnedSize);
    EXPECT_EQ(turned.scene->origin, engine::Vector3Int(7, -3, 11) - turnedSize / 2);
    // The marked corner lands where the rotation sends it.
    const auto cells = CellsOf(*turned.scene);
    int marked[3];
    for (int j = 0; j < 3; ++j) {
      const int axis = std::abs(r[j][1]) + 2 * std::abs(r[j][2]);
      const int low = turned.scene->origin[j];
      marked[j] = r[j][axis] > 0 ? low : low + size[axis] - 1;
    }
    EXPECT_TRUE(cells.count({marked[0], marked[1], marked[2], 9}));
  }
  EXPECT_EQ(rotations, 48);  // the 24 turns and their mirror images
  std::array<std::array<int, 3>, 3> identity{};
  ASSERT_TRUE(detail::DecodeVoxRotation(4, identity));  // what the editor writes for "not turned"
  EXPECT_EQ(identity, (std::array<std::array<int, 3>, 3>{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
}

TEST(VoxSceneReader, ComposesNestedTransformsAndALaterShapeWinsASharedCell) {
  // A group turned a quarter about z (rotation 17: x' = -y, y' = x) and
  // moved to (10, 0, 0) holds a 1 x 1 x 1 model at (2, 0, 0): it lands at
  // (10, 2, 0). A second shape at the root puts colour 2 on the same cell.
  VoxWriteOptions o;
  o.moreModels = {Block(1, 1, 1, 2)};
  o.nodes = {TransformNode(0, 1, engine::Vector3Int(0), -1, -1),
             GroupNode(1, {2, 6}),
             TransformNode(2, 3, {10, 0, 0}, 17),
             GroupNode(3, {4}),
             TransformNode(4, 5, {2, 0, 0}),
             ShapeNode(5, {0}),
             TransformNode(6, 7, {10, 2, 0}),
             ShapeNode(7, {1})};
  const VoxSceneResult r = ReadVoxScene(WriteVox(Block(1, 1, 1, 1), o));
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(CellsOf(*r.scene), (std::set<Cell>{{10, 2, 0, 2}}));

  // Hidden nodes are left out with everything under them.
  o.nodes[6].hidden = true;
  const VoxSceneResult hidden = ReadVoxScene(WriteVox(Block(1, 1, 1, 1), o));
  ASSERT_TRUE(hidden) << hidden.error;
  EXPECT_EQ(CellsOf(*hidden.scene), (std::set<Cell>{{10, 2, 0, 1}}));
  EXPECT_EQ(hidden.scene->hiddenShapes, 1);
}

TEST(VoxSceneReader, AnAnimationShowsTheFirstModelOfItsShape) {
  const VoxSceneResult r = ReadVoxScene(test::AnimationScene());
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.scene->size, engine::Vector3Int(4, 4, 5));
  EXPECT_EQ(r.scene->cells.size(), 80u);
  EXPECT_EQ(r.scene->animatedShapes, 1);
  EXPECT_EQ(r.scene->modelsInFile, 8);
}

TEST(VoxSceneReader, AFileWithoutASceneGraphIsItsFirstModel) {
  VoxWriteOptions o;
  o.moreModels = {Block(9, 9, 9)};
  const VoxSceneResult r = ReadVoxScene(WriteVox(test::HighUp(), o));
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.scene->shapes, 0);
  EXPECT_EQ(r.scene->modelsInFile, 2);
  EXPECT_EQ(r.scene->origin, engine::Vector3Int(0));  // where the file has it, floor and all
  EXPECT_EQ(r.scene->size, engine::Vector3Int(6, 6, 22));
  EXPECT_EQ(r.scene->cells.size(), 216u);
}

// A scene may reach far below zero and span far more than one model's 256
// cells: only the limits say how far.
TEST(VoxSceneReader, ReachesFarBeyondOneModel) {
  VoxWriteOptions o;
  o.moreModels = {Block(1, 1, 1, 2)};
  o.nodes = SideBySide({{{0, 0, 2}}, {{-300, 0, 0}}});
  const VoxSceneResult r = ReadVoxScene(WriteVox(Block(4, 4, 4, 1), o));
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.scene->origin, engine::Vector3Int(-300, -2, 0));
  EXPECT_EQ(r.scene->size.x, 302);
}

struct BrokenScene {
  const char* name;
  std::vector<VoxWriteNode> nodes;
  const char* fault;
};

std::vector<BrokenScene> BrokenScenes() {
  std::vector<BrokenScene> cases;
  cases.push_back({"a child that is not there",
                   {TransformNode(0, 1), GroupNode(1, {2, 9}), ShapeNode(2, {0})},
                   "node 1 of its scene names node 9, which the file does not hold"});
  cases.push_back({"an id given twice",
                   {TransformNode(0, 1), ShapeNode(1, {0}), GroupNode(1, {})},
                   "its scene holds two nodes with id 1"});
  cases.push_back({"a cycle",
                   {TransformNode(0, 1), GroupNode(1, {2}), TransformNode(2, 1)},
                   "its scene loops: node 2 leads back to node 1"});
  cases.push_back(
      {"a child shared by two groups",
       {TransformNode(0, 1), GroupNode(1, {2, 3}), TransformNode(2, 4), TransformNode(3, 4), ShapeNode(4, {0})},
       "node 4 of its scene is reached from two parents"});
  cases.push_back({"no root", {TransformNode(5, 1), ShapeNode(1, {0})}, "has no root node (id 0)"});
  cases.push_back({"a model the file lacks",
                   {TransformNode(0, 1), ShapeNode(1, {3})},
                   "shape node 1 of its scene names model 3, but the file holds 2"});
  cases.push_back({"a shape of no model", {TransformNode(0, 1), ShapeNode(1, {})}, "holds no model"});
  cases.push_back({"no rotation",
                   {TransformNode(0, 1, engine::Vector3Int(0), 5), ShapeNode(1, {0})},
                   "rotation '5', which is no rotation"});
  cases.push_back(
      {"everything hidden", {TransformNode(0, 1), ShapeNode(1, {0})}, "every shape of its scene is hidden"});
  cases.back().nodes[0].hidden = true;
  cases.push_back({"far apart", SideBySide({{{-200000, 0, 0}}, {{200000, 0, 0}}}), "spans 400002 cells along x"});
  {
    std::vector<VoxWriteNode> chain;
    for (int i = 0; i < 64; ++i) chain.push_back(TransformNode(i, i + 1));
    chain.push_back(ShapeNode(64, {0}));
    cases.push_back({"65 nodes deep", chain, "its scene is more than 64 nodes deep"});
  }
  return cases;
}

TEST(VoxSceneReader, RefusesABrokenSceneGraphSayingWhy) {
  for (const BrokenScene& c : BrokenScenes()) {
    SCOPED_TRACE(c.name);
    VoxWriteOptions o;
    o.nodes = c.nodes;
    o.moreModels = {Block(2, 2, 2)};
    const VoxSceneResult r = ReadVoxScene(WriteVox(Block(2, 2, 2), o));
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find(c.fault), std::string::npos) << r.error;
  }
  // 64 deep is still a scene.
  std::vector<VoxWriteNode> chain;
  for (int i = 0; i < 63; ++i) chain.push_back(TransformNode(i, i + 1));
  chain.push_back(ShapeNode(63, {0}));
  VoxWriteOptions o;
  o.nodes = chain;
  EXPECT_TRUE(ReadVoxScene(WriteVox(Block(2, 2, 2), o)));
}

TEST(VoxSceneReader, HoldsAModelShownOverAndOverToTheVoxelLimit) {
  // 257 shapes of one 256 x 256 layer: more than 16 M voxels, from a file
  // of a quarter of a megabyte.
  std::vector<test::Placement> many(257);
  for (size_t i = 0; i < many.size(); ++i) many[i].translation = {0, 0, int(i)};
  std::vector<VoxWriteNode> nodes = SideBySide(many);
  for (VoxWriteNode& n : nodes)
    if (n.kind == VoxWriteNode::Kind::Shape) n.models = {0};
  VoxWriteOptions o;
  o.nodes = nodes;
  const VoxSceneResult r = ReadVoxScene(WriteVox(Block(256, 256, 1), o));
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("shows more than 16777216 voxels in all"), std::string::npos) << r.error;
}

TEST(VoxSceneReader, RefusesEveryTruncationOfASceneFile) {
  const std::vector<uint8_t> file = test::ThreeShapeScene();
  ASSERT_TRUE(ReadVoxScene(file));
  for (size_t n = 0; n < file.size(); ++n) {
    const VoxSceneResult r = ReadVoxScene(std::span<const uint8_t>(file.data(), n));
    EXPECT_FALSE(r) << "a file cut to " << n << " of " << file.size() << " bytes was read";
    EXPECT_FALSE(r.error.empty());
  }
}

}  // namespace
}  // namespace kestrabo
