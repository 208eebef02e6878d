/*
 * Checks the path a player's .vox file takes into the game, from bytes to a named entry in the
 * model database. Models built in memory are written out and read back, or wrapped as a scene and
 * fitted to the grid, where loose specks are dropped, empty space is cropped and oversized models
 * are shrunk or refused. The folder tests run the same steps on real files in a temporary
 * directory and compare the names and verdicts that come out. Sizes of models are in file order
 * with z up, while messages and grid cells put the height second.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/render/Texture.h"
#include "game/voxels/Connectivity.h"
#include "game/voxels/ModelDatabase.h"
#include "game/voxels/UserModelCheck.h"
#include "game/voxels/UserModels.h"
#include "game/voxels/UserModelsFolder.h"
#include "game/voxels/VoxPalette.h"
#include "game/voxels/VoxReader.h"
#include "game/voxels/VoxSceneReader.h"
#include "game/voxels/VoxWriter.h"
#include "tests/game/voxels/ModelShapes.h"
#include "tests/game/voxels/SceneShapes.h"
#include "tests/game/voxels/TempDir.h"

namespace kestrabo {
namespace {

using test::Block;
using test::TempDir;
using test::Toadstool;

// The same on all three axes, so swapping the file's z-up order for the grid's y-up order never
// changes which models fit.
const engine::Vector3Int kGrid{40, 40, 40};

// A one-voxel-thick staircase along x: face-connected, and thin enough that
// a careless shrink would break it apart.
VoxModel Staircase(int length) {
  // Coordinates are cast to uint8_t, so the length must stay within 256.
  VoxModel m;
  m.size = {length, 1, length / 2 + 1};
  for (int x = 0; x < length; ++x) {
    // Each step is two voxels long: x = 0 and 1 lie at z 0, x = 2 and 3 at z 1.
    const int z = x / 2;
    m.voxels.push_back({uint8_t(x), 0, uint8_t(z), 5});
    // Before each rise an extra voxel bridges the step. At x = 1 it sits at z 1, on top of (1, 0,
    // 0) and face to face with (2, 0, 1); without it the two steps would share only an edge and
    // count as separate parts. The last column has no next step to reach, so it gets none.
    if (x % 2 == 1 && x + 1 < length) m.voxels.push_back({uint8_t(x), 0, uint8_t(z + 1), 5});
  }
  return m;
}

// Files laid out as other editors write them must read back the same model.
TEST(UserModelFiles, EveryEditorLayoutReadsBack) {
  struct Layout {
    const char* name;
    VoxWriteOptions options;
  };
  std::vector<Layout> layouts(6);
  layouts[0].name = "plain";
  layouts[1] = {"palette first", {}};
  layouts[1].options.paletteFirst = true;
  layouts[2] = {"pack chunk", {}};
  layouts[2].options.pack = true;
  layouts[3] = {"scene graph", {}};
  layouts[3].options.sceneGraph = true;
  layouts[4] = {"several models", {}};
  layouts[4].options.sceneGraph = true;
  layouts[4].options.moreModels = {Block(2, 2, 2, 3), Block(50, 1, 1, 4)};
  layouts[5] = {"everything, version 200", {}};
  // This copies the scene graph flag and the extra models, and has to come before the lines below,
  // since it overwrites every option.
  layouts[5].options = layouts[4].options;
  layouts[5].options.version = 200;
  layouts[5].options.pack = true;
  layouts[5].options.paletteFirst = true;

  VoxModel bare = Toadstool();
  // Written without a palette, this shape must come back with the default one and with hasPalette
  // still false.
  bare.hasPalette = false;
  const std::vector<std::pair<const char*, VoxModel>> shapes = {{"toadstool", Toadstool()},
                                                                {"no palette", bare},
                                                                {"one voxel", Block(1, 1, 1, 255)},
                                                                {"long and flat", Block(126, 1, 3, 17)},
                                                                {"grid sized", Block(40, 40, 40, 2)}};
  for (const Layout& layout : layouts)
    for (const auto& [shape, model] : shapes) {
      SCOPED_TRACE(std::string(layout.name) + ", " + shape);
      VoxReadResult r = ReadVox(WriteVox(model, layout.options));
      ASSERT_TRUE(r) << r.error;
      EXPECT_EQ(r.model->size, model.size);
      // Compared as vectors, so the order of the voxels has to survive the round trip too.
      EXPECT_EQ(r.model->voxels, model.voxels);
      EXPECT_EQ(r.model->hasPalette, model.hasPalette);
      EXPECT_EQ(r.model->palette, model.hasPalette ? model.palette : DefaultVoxPalette());
      // The reader returns the first model but counts them all: two extra models make 3.
      EXPECT_EQ(r.model->modelsInFile, 1 + int(layout.options.moreModels.size()));
    }
}

// Each file must play as the model the player sees in the editor.
TEST(UserModelFit, PlaysTheFilesPlayersReallyMake) {
  VoxModel listedTwice = Block(3, 3, 3);
  listedTwice.voxels.push_back({1, 2, 0, 2});  // found by fuzzing: one voxel it stays, or the level never ends
  VoxModel justUnder = Block(10, 10, 1);       // 100 voxels and a loose one: 1 % of them
  // The box grows to three layers so that the voxel at z 2 lies inside it, with the empty layer z
  // 1 keeping it off the block.
  justUnder.size.z = 3;
  justUnder.voxels.push_back({4, 4, 2, 7});
  VoxWriteOptions farSpeck;
  // One voxel beside the block's 64 is about 1.6 %, under the 2 % limit, so it is dropped. The
  // size expected below, 4 x 4 x 4, shows that the crop comes after the drop: with the speck the
  // scene would be hundreds of cells wide.
  farSpeck.moreModels = {Block(1, 1, 1, 2)};
  farSpeck.nodes = test::SideBySide({{{0, 0, 2}}, {{-300, 0, 0}}});
  const struct {
    const char* name;
    VoxScene scene;
    engine::Vector3Int size;  // width, height, depth
    size_t voxels;
    std::vector<std::string> notes;
  } cases[] = {
      {"a character with loose eyes and a speck",
       VoxScene::Of(test::Character()),
       {8, 16, 6},
       696,
       {"dropped 3 loose voxels that touch the model only by an edge or a corner, or not at all"}},
      {"built 16 layers above its floor", VoxScene::Of(test::HighUp()), {6, 6, 6}, 216, {}},
      {"three shapes and a hidden layer",
       *ReadVoxScene(test::ThreeShapeScene()).scene,
       {12, 10, 4},
       310,
       {"merges the 3 shapes of its scene, leaving out 1 hidden one"}},
      {"an animation of 8 models",
       *ReadVoxScene(test::AnimationScene()).scene,
       {4, 5, 4},
       80,
       {"shows the first frame of its animation"}},
      {"a speck 300 cells off",
       *ReadVoxScene(WriteVox(Block(4, 4, 4), farSpeck)).scene,
       {4, 4, 4},
       64,
       {"merges the 2 shapes of its scene",
        "dropped 1 loose voxel that touches the model only by an edge or a corner, or not at all"}},
      {"a voxel listed twice", VoxScene::Of(listedTwice), {3, 3, 3}, 27, {}},
      {"a loose voxel of 1 %",
       VoxScene::Of(justUnder),
       {10, 1, 10},
       100,
       {"dropped 1 loose voxel that touches the model only by an edge or a corner, or not at all"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const UserModelFit fit = FitUserModel(c.scene, kGrid);
    ASSERT_TRUE(fit) << fit.error;
    const VoxModel& m = fit.model;
    // The file's z is the height, so y and z change places to match the expected width, height,
    // depth.
    EXPECT_EQ(engine::Vector3Int(m.size.x, m.size.z, m.size.y), c.size);
    EXPECT_EQ(m.voxels.size(), c.voxels);
    EXPECT_EQ(fit.notes, c.notes);
    EXPECT_EQ(CountParts(m), 1);
    // Starts at the highest value a byte can hold, so a model without voxels would fail the check
    // as well.
    int lowest = 255;
    for (const VoxVoxel& v : m.voxels) lowest = std::min(lowest, int(v.z));
    EXPECT_EQ(lowest, 0) << "not standing on its floor";
    // A fitted model must also be accepted by the step that turns it into game data.
    EXPECT_TRUE(BuildVoxelData(m, kGrid).data);
  }
}

TEST(UserModelFit, RefusesWhatBreaksTheRulesSayingWhy) {
  VoxModel touchingOnlyAtAnEdge;
  touchingOnlyAtAnEdge.size = {2, 1, 2};
  // The two voxels differ by one in both x and z, so they share an edge but no face.
  touchingOnlyAtAnEdge.voxels = {{0, 0, 0, 1}, {1, 0, 1, 1}};
  VoxModel twoPercent = Block(10, 10, 1);  // 100 voxels and a loose pair: 2 % of them
  twoPercent.size.z = 3;
  twoPercent.voxels.push_back({4, 4, 2, 7});
  // The pair shares a face and so forms one part of 2 voxels. Two of 100 is exactly 2 %, and only
  // parts under 2 % may go, so this is the smallest part that block cannot lose.
  twoPercent.voxels.push_back({5, 4, 2, 7});
  VoxModel specks = test::TwoLargeParts();
  specks.size.z = 8;
  // Specks at x 0, 2, 4, 6, 8 and 10 leave a gap between neighbours and lie above both blocks, so
  // they add six parts to the two large ones: 8 in all. Each is small enough to drop, yet the
  // message counts them and still names the part of 27 that is the real obstacle.
  for (uint8_t x = 0; x < 12; x += 2) specks.voxels.push_back({x, 0, 7, 3});
  const struct {
    const char* name;
    VoxModel model;
    const char* error;
  } cases[] = {
      {"two large parts", test::TwoLargeParts(),
       "is 2 separate parts, not one: the largest has 64 voxels, and a part of 27 voxels at (8, 0, 0) is too large "
       "to drop (only loose parts under 2 % of the largest are dropped)"},
      {"two large parts among specks", specks,
       "is 8 separate parts, not one: the largest has 64 voxels, and a part of 27 voxels at (8, 0, 0) is too large"},
      {"a loose pair of 2 %", twoPercent,
       "is 2 separate parts, not one: the largest has 100 voxels, and a part of 2 voxels at (4, 4, 2) is too large"},
      {"edge contact only", touchingOnlyAtAnEdge,
       "is 2 separate parts, not one: the largest has 1 voxel, and a part of 1 voxel"},
      {"too tall to shrink", Block(4, 4, 161), "is 4 x 161 x 4 (width x height x depth) and would have to shrink"},
      {"empty", VoxModel{}, "holds no voxel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserModelFit fit = FitUserModel(VoxScene::Of(c.model), kGrid);
    EXPECT_FALSE(fit);
    // Only a piece of the message has to match, so several cases give just its beginning.
    EXPECT_NE(fit.error.find(c.error), std::string::npos) << fit.error;
  }
}

TEST(UserModelFit, ShrinksALargerModelToTheGridKeepingItsShapeAndColours) {
  // 90 wide, 60 deep, 50 tall: orange below, a white top of 10 layers.
  VoxModel wide = Block(90, 60, 50, 79);
  for (VoxVoxel& v : wide.voxels)
    if (v.z >= 40) v.colorIndex = 1;
  UserModelFit fit = FitUserModel(VoxScene::Of(wide), kGrid);
  ASSERT_TRUE(fit) << fit.error;
  const VoxModel& m = fit.model;
  // Scaled by 40/90 on every axis: proportions kept, the width fills the grid.
  EXPECT_EQ(m.size, engine::Vector3Int(40, 27, 22));
  // 60 x 40/90 is 26.7, rounded to 27, and 50 x 40/90 is 22.2, rounded to 22. Any hole left by the
  // shrinking would lower this count.
  EXPECT_EQ(m.voxels.size(), size_t(40 * 27 * 22));  // still solid
  EXPECT_EQ(CountParts(m), 1);
  std::map<int, std::set<uint8_t>> coloursByLayer;
  for (const VoxVoxel& v : m.voxels) coloursByLayer[v.z].insert(v.colorIndex);
  EXPECT_EQ(coloursByLayer[0], std::set<uint8_t>{79});
  // Layer 21 of 22 covers roughly the source heights 47.7 to 50, well inside the white top that
  // starts at 40, so no orange may show up here. A missing layer would give an empty set and fail
  // too.
  EXPECT_EQ(coloursByLayer[21], std::set<uint8_t>{1});
  ASSERT_EQ(fit.notes.size(), 1u);
  EXPECT_NE(fit.notes[0].find("is 90 x 50 x 60, larger than the 40 x 40 x 40 grid: scaled down to 40 x 22 x 27 with "
                              "23760 of its 270000 voxels"),
            std::string::npos)
      << fit.notes[0];
  EXPECT_TRUE(BuildVoxelData(m, kGrid).data);
}

TEST(UserModelFit, AThinConnectedModelStaysOnePartWhenShrunk) {
  const VoxModel stairs = Staircase(150);
  // Makes sure the source is in one piece, or the same check after shrinking would prove nothing.
  ASSERT_EQ(CountParts(stairs), 1);
  UserModelFit fit = FitUserModel(VoxScene::Of(stairs), kGrid);
  ASSERT_TRUE(fit) << fit.error;
  EXPECT_LE(fit.model.size.x, 40);
  EXPECT_EQ(CountParts(fit.model), 1);
}

TEST(UserModelFit, ModelsThatFitAreCroppedNotScaledAndTheFirstOfSeveralIsNamed) {
  // A 6 x 6 x 8 block in the corner of a 30-wide box: the empty space is
  // dropped so the block stands in the middle of the grid.
  VoxModel m = Block(6, 6, 8, 4);
  m.size = {30, 30, 8};
  // The block now fills x 20 to 25 and y 3 to 8, still inside the widened box.
  for (VoxVoxel& v : m.voxels) v.x = uint8_t(v.x + 20), v.y = uint8_t(v.y + 3);
  m.modelsInFile = 3;
  UserModelFit fit = FitUserModel(VoxScene::Of(m), kGrid);
  ASSERT_TRUE(fit) << fit.error;
  EXPECT_EQ(fit.model.size, engine::Vector3Int(6, 6, 8));
  EXPECT_EQ(fit.model.voxels.size(), m.voxels.size());
  ASSERT_EQ(fit.notes.size(), 1u);
  EXPECT_EQ(fit.notes[0], "holds 3 models; the first is used");
  const engine::Vector3Int lowCorner = GridCellOf(fit.model, fit.model.voxels.front(), kGrid);
  // A width of 6 in a grid of 40 leaves 34 cells, 17 on each side; the height is not centred, so
  // the model stands on cell 0.
  EXPECT_EQ(lowCorner, engine::Vector3Int(17, 0, 17));

  // Exactly as large as the grid: used as it is.
  UserModelFit full = FitUserModel(VoxScene::Of(Block(40, 40, 40)), kGrid);
  ASSERT_TRUE(full);
  EXPECT_TRUE(full.notes.empty());
}

TEST(UserModelsFolder, ListsTheVoxFilesInNameOrderAndChecksEach) {
  TempDir dir;
  const auto folder = dir.path() / "models";
  VoxWriteOptions editor;
  editor.sceneGraph = true;
  // These 8 voxels form the second shape of the scene, and match the 8 that the verdict below
  // reports as dropped.
  editor.moreModels = {Block(2, 2, 2)};
  dir.WriteBytes("models/b-toadstool.vox", WriteVox(Toadstool(), editor));
  dir.WriteModel("models/a-block.VOX", Block(8, 8, 8, 12));
  dir.WriteModel("models/c-floating.vox", Block(3, 3, 3, 1, 1));
  // The four-byte magic and a single byte of the four-byte version, so the file ends inside its
  // header.
  dir.Write("models/d-broken.vox", "VOX \x96");
  dir.Write("models/readme.txt", "not a model");
  dir.WriteModel("models/.hidden.vox", Block(2, 2, 2));

  const std::vector<UserModel> models = LoadUserModels(folder, kGrid);
  // The text file and the dotfile are passed over silently, while the broken model stays in the
  // list so that its verdict can be shown. The upper-case .VOX counts as a model.
  ASSERT_EQ(models.size(), 4u);
  EXPECT_EQ(models[0].name, "a-block");
  EXPECT_EQ(models[1].name, "b-toadstool");
  EXPECT_TRUE(models[0].usable());
  EXPECT_TRUE(models[1].usable());
  EXPECT_EQ(models[1].Verdict(), (folder / "b-toadstool.vox").string() + ": plays as 'b-toadstool' (24 x 26 x 24, " +
                                     std::to_string(models[1].data->ModelVoxels.size()) +
                                     " voxels); merges the 2 shapes of its scene; dropped 8 loose voxels that touch "
                                     "the model only by an edge or a corner, or not at all");
  EXPECT_TRUE(models[2].usable()) << models[2].Verdict();  // settled on its floor
  EXPECT_EQ(models[2].size, engine::Vector3Int(3, 3, 3));
  EXPECT_FALSE(models[3].usable());
  EXPECT_NE(models[3].Verdict().find("d-broken.vox: file is truncated"), std::string::npos) << models[3].Verdict();
  EXPECT_NE(models[3].Verdict().find("(left out)"), std::string::npos);

  // The toadstool keeps its own colours.
  const VoxelData& toadstool = *models[1].data;
  const auto uv = PaletteTexelCoordinate(20);
  EXPECT_NE(std::find(toadstool.ModelUVsX.begin(), toadstool.ModelUVsX.end(), uv.x), toadstool.ModelUVsX.end());
  const auto& pixels = toadstool.MyTexture->pixels();
  // Colour indices start at 1 and pixels at 0 with four bytes each, so colour 20 begins at byte 4
  // * 19.
  EXPECT_EQ(pixels[4 * 19 + 0], 215);  // colour 20's red

  // A folder that does not exist is no error, just an empty list.
  EXPECT_TRUE(LoadUserModels(dir.path() / "missing", kGrid).empty());
}

// What stands in the folder under a model's name but is no regular file is
// named and left out, and none of it can hold the game up: a pipe without
// a writer would block a plain open for ever.
TEST(UserModelsFolder, NamesAndSkipsWhatIsNoRegularFile) {
  TempDir dir;
  const auto folder = dir.path() / "models";
  const auto elsewhere = dir.WriteModel("editor/cat.vox", Block(5, 5, 5, 12));
  dir.WriteModel("models/a-block.vox", Block(4, 4, 4));
  std::filesystem::create_directories(folder / "b-folder.vox");
  ASSERT_EQ(::mkfifo((folder / "c-pipe.vox").c_str(), 0644), 0);
  std::filesystem::create_symlink(dir.path() / "nowhere.vox", folder / "d-dangling.vox");
  // The target is relative and names the link itself, so following it never ends.
  std::filesystem::create_symlink("e-loop.vox", folder / "e-loop.vox");
  std::filesystem::create_symlink("/dev/null", folder / "f-device.vox");
  std::filesystem::create_symlink(elsewhere, folder / "g-linked.vox");

  const std::vector<UserModel> models = LoadUserModels(folder, kGrid);
  // Listed in name order; the prefixes a to g keep each row level with the model at the same
  // index.
  const struct {
    const char* name;
    const char* verdict;  // empty: it plays
  } expected[] = {
      {"a-block", ""},
      {"b-folder", "is a folder, not a file (left out)"},
      {"c-pipe", "is a named pipe, not a regular file (left out)"},
      {"d-dangling", "is a link that leads nowhere (left out)"},
      {"e-loop", "is a link that loops (left out)"},
      {"f-device", "is a device, not a regular file (left out)"},
      {"g-linked", ""},  // a link to a model elsewhere is read
  };
  // Must stop the test on a mismatch, as the loop below indexes both lists together.
  ASSERT_EQ(models.size(), std::size(expected));
  for (size_t i = 0; i < models.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(models[i].name, expected[i].name);
    const std::string verdict = models[i].Verdict();
    if (*expected[i].verdict == 0) {
      EXPECT_TRUE(models[i].usable()) << verdict;
    } else {
      EXPECT_FALSE(models[i].usable());
      EXPECT_EQ(verdict, (folder / (std::string(expected[i].name) + ".vox")).string() + ": " + expected[i].verdict);
    }
  }
  // The models folder itself may be a link to the editor's.
  std::filesystem::create_symlink(elsewhere.parent_path(), dir.path() / "linked-models");
  const std::vector<UserModel> linked = LoadUserModels(dir.path() / "linked-models", kGrid);
  // The linked folder is the one that holds only cat.vox.
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_TRUE(linked[0].usable());
}

TEST(UserModelsFolder, UsableModelsJoinAfterTheBuiltInOnesByName) {
  ModelDatabase db;
  db.database = std::make_shared<SOVoxelDatabaseIndexes>();
  auto builtIn = BuildVoxelData(Block(4, 4, 4), kGrid).data;
  db.database->AllModelsVoxels.push_back(builtIn);
  // Names run parallel to AllModelsVoxels, so each model pushed needs its name at the same index.
  db.modelNames.push_back("chicken");
  db.builtInModels = 1;

  TempDir dir;
  dir.WriteModel("models/zebra-ish.vox", Block(5, 5, 5));
  // Refused for its two large parts, so it must take up neither a place nor a name in the
  // database.
  dir.WriteModel("models/apart.vox", test::TwoLargeParts());
  dir.WriteModel("models/cube.vox", Block(6, 6, 6));
  AppendUserModels(db, LoadUserModels(dir.path() / "models", kGrid));
  ASSERT_EQ(db.database->AllModelsVoxels.size(), 3u);
  EXPECT_EQ(db.modelNames, (std::vector<std::string>{"chicken", "cube", "zebra-ish"}));
  // The count of built-in models stays as it was, which marks index 1 onwards as the player's own.
  EXPECT_EQ(db.builtInModels, 1u);
  // Names are looked up by the address of the voxel data; null has none and gives an empty name.
  EXPECT_EQ(db.NameOf(db.database->AllModelsVoxels[2].get()), "zebra-ish");
  EXPECT_EQ(db.NameOf(builtIn.get()), "chicken");
  EXPECT_EQ(db.NameOf(nullptr), "");

  EXPECT_EQ(UserModelsFolder("/some/data"), std::filesystem::path("/some/data/models"));
}

}  // namespace
}  // namespace kestrabo
