/*
 * Follows a user's .vox model into the game: written and read back, fitted to a 40-cell grid,
 * loaded from a folder, and added to the model database. Model coordinates have z pointing up,
 * while grid cells and the sizes in messages put height second, so expected numbers change places
 * between the two. The folder tests write real files and run reading, fitting and building
 * together, so a change in an earlier stage can fail them too. Refusals and notes are compared by
 * their wording, so rewording a message means updating these tests.
 */
#include <gtest/gtest.h>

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
#include "game/voxels/VoxWriter.h"
#include "tests/game/voxels/ModelShapes.h"
#include "tests/game/voxels/TempDir.h"

namespace kestrabo {
namespace {

using test::Block;
using test::TempDir;
using test::Toadstool;

const engine::Vector3Int kGrid{40, 40, 40};

// A one-voxel-thick staircase along x: face-connected, and thin enough that
// a careless shrink would break it apart.
VoxModel Staircase(int length) {
  VoxModel m;
  // Coordinates are stored in one byte, so length must not exceed 256.
  m.size = {length, 1, length / 2 + 1};
  for (int x = 0; x < length; ++x) {
    const int z = x / 2;
    m.voxels.push_back({uint8_t(x), 0, uint8_t(z), 5});
    // Odd columns get a second voxel that carries the step. At x = 1 the voxels are z = 0 and z =
    // 1, and x = 2 then starts at z = 1, sharing a face. Without it the columns would meet only at
    // an edge and count as separate parts. The last column has no next step to join.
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
  // The extra models differ from every shape below in size, so reading the wrong one shows up.
  // With these two, modelsInFile must come back as 3.
  layouts[4].options.moreModels = {Block(2, 2, 2, 3), Block(50, 1, 1, 4)};
  layouts[5] = {"everything, version 200", {}};
  // Copied first, so the scene graph and extra models stay in place while the lines below add to
  // them.
  layouts[5].options = layouts[4].options;
  layouts[5].options.version = 200;
  layouts[5].options.pack = true;
  layouts[5].options.paletteFirst = true;

  VoxModel bare = Toadstool();
  // The palette entries remain in the struct but must not reach the file; the reader is expected
  // to hand back the default palette instead.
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
      // Compares the voxels in order as well as by value, so the round trip must keep the order of
      // the list.
      EXPECT_EQ(r.model->voxels, model.voxels);
      EXPECT_EQ(r.model->hasPalette, model.hasPalette);
      EXPECT_EQ(r.model->palette, model.hasPalette ? model.palette : DefaultVoxPalette());
      EXPECT_EQ(r.model->modelsInFile, 1 + int(layout.options.moreModels.size()));
    }
}

TEST(UserModelFit, RefusesWhatBreaksTheRulesSayingWhy) {
  VoxModel twins = Block(3, 3, 3);
  // The copy below moves by 6, giving x = 0..2 and 6..8 with an empty gap at 3..5. The box has to
  // grow to 9 to hold both.
  twins.size.x = 9;
  for (const VoxVoxel& v : Block(3, 3, 3).voxels) twins.voxels.push_back({uint8_t(v.x + 6), v.y, v.z, 1});
  VoxModel listedTwice = Block(3, 3, 3);
  listedTwice.voxels.push_back({1, 2, 0, 2});  // found by fuzzing: the check passed it, the build refused it
  // The two voxels differ by one in both x and z, so they share an edge but no face. Only faces
  // join voxels into a part.
  VoxModel touchingOnlyAtAnEdge;
  touchingOnlyAtAnEdge.size = {2, 1, 2};
  touchingOnlyAtAnEdge.voxels = {{0, 0, 0, 1}, {1, 0, 1, 1}};
  // Each error is a piece of the expected message, not all of it. The height of 161 is just past
  // four times the grid: scaled by 40/161, the 4-voxel sides would come to about 0.99 of a cell.
  const struct {
    const char* name;
    VoxModel model;
    const char* error;
  } cases[] = {
      {"floating", Block(5, 5, 5, 1, 2), "does not stand on the floor: its lowest voxel is 2 layers above"},
      {"two parts", twins, "is 2 separate parts, not one"},
      {"edge contact only", touchingOnlyAtAnEdge, "is 2 separate parts"},
      {"too tall to shrink", Block(4, 4, 161), "is 4 x 161 x 4 (width x height x depth) and would have to shrink"},
      {"empty", VoxModel{}, "holds no voxel"},
      {"a voxel listed twice", listedTwice, "lists the voxel at (1, 2, 0) twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserModelFit fit = FitUserModel(c.model, kGrid);
    EXPECT_FALSE(fit);
    EXPECT_NE(fit.error.find(c.error), std::string::npos) << fit.error;
  }
}

TEST(UserModelFit, ShrinksALargerModelToTheGridKeepingItsShapeAndColours) {
  // 90 wide, 60 deep, 50 tall: orange below, a white top of 10 layers.
  VoxModel wide = Block(90, 60, 50, 79);
  for (VoxVoxel& v : wide.voxels)
    if (v.z >= 40) v.colorIndex = 1;
  UserModelFit fit = FitUserModel(wide, kGrid);
  ASSERT_TRUE(fit) << fit.error;
  const VoxModel& m = fit.model;
  // Scaled by 40/90 on every axis: proportions kept, the width fills the grid.
  EXPECT_EQ(m.size, engine::Vector3Int(40, 27, 22));
  EXPECT_EQ(m.voxels.size(), size_t(40 * 27 * 22));  // still solid
  EXPECT_EQ(CountParts(m), 1);
  // Gathers the colours found at each height. A new layer covers 90/40 = 2.25 old ones, so layer 0
  // comes wholly from orange and layer 21 from about 47.25 to 49.5, wholly white. The layers near
  // the colour border are not checked, since one of them covers both colours.
  std::map<int, std::set<uint8_t>> coloursByLayer;
  for (const VoxVoxel& v : m.voxels) coloursByLayer[v.z].insert(v.colorIndex);
  EXPECT_EQ(coloursByLayer[0], std::set<uint8_t>{79});
  EXPECT_EQ(coloursByLayer[21], std::set<uint8_t>{1});
  ASSERT_EQ(fit.notes.size(), 1u);
  EXPECT_NE(fit.notes[0].find("is 90 x 50 x 60, larger than the 40 x 40 x 40 grid: scaled down to 40 x 22 x 27"),
            std::string::npos)
      << fit.notes[0];
  EXPECT_TRUE(BuildVoxelData(m, kGrid).data);
}

TEST(UserModelFit, AThinConnectedModelStaysOnePartWhenShrunk) {
  const VoxModel stairs = Staircase(150);
  // Makes sure the starting model is connected; otherwise the check after shrinking would prove
  // nothing.
  ASSERT_EQ(CountParts(stairs), 1);
  UserModelFit fit = FitUserModel(stairs, kGrid);
  ASSERT_TRUE(fit) << fit.error;
  EXPECT_LE(fit.model.size.x, 40);
  EXPECT_EQ(CountParts(fit.model), 1);
}

TEST(UserModelFit, ModelsThatFitAreCroppedNotScaledAndTheFirstOfSeveralIsNamed) {
  // A 6 x 6 x 8 block in the corner of a 30-wide box: the empty space is
  // dropped so the block stands in the middle of the grid.
  VoxModel m = Block(6, 6, 8, 4);
  m.size = {30, 30, 8};
  // Moves the block to x = 20..25 and y = 3..8, away from the box's edges, so that cropping has
  // something to remove on both sides.
  for (VoxVoxel& v : m.voxels) v.x = uint8_t(v.x + 20), v.y = uint8_t(v.y + 3);
  m.modelsInFile = 3;
  UserModelFit fit = FitUserModel(m, kGrid);
  ASSERT_TRUE(fit) << fit.error;
  EXPECT_EQ(fit.model.size, engine::Vector3Int(6, 6, 8));
  EXPECT_EQ(fit.model.voxels.size(), m.voxels.size());
  // Cropping adds no note of its own; the only one is about the extra models.
  ASSERT_EQ(fit.notes.size(), 1u);
  EXPECT_EQ(fit.notes[0], "holds 3 models; the first is used");
  // A 6-wide block in a 40-wide grid leaves 34 free cells, 17 on each side. Height is not centred:
  // the block stands on the floor at y = 0.
  const engine::Vector3Int lowCorner = GridCellOf(fit.model, fit.model.voxels.front(), kGrid);
  EXPECT_EQ(lowCorner, engine::Vector3Int(17, 0, 17));

  // Exactly as large as the grid: used as it is.
  UserModelFit full = FitUserModel(Block(40, 40, 40), kGrid);
  ASSERT_TRUE(full);
  EXPECT_TRUE(full.notes.empty());
}

TEST(UserModelsFolder, ListsTheVoxFilesInNameOrderAndChecksEach) {
  TempDir dir;
  const auto folder = dir.path() / "models";
  VoxWriteOptions editor;
  editor.sceneGraph = true;
  editor.moreModels = {Block(2, 2, 2)};
  // Written before the a-block file, so the expected order cannot come from the order of writing.
  dir.WriteBytes("models/b-toadstool.vox", WriteVox(Toadstool(), editor));
  dir.WriteModel("models/a-block.VOX", Block(8, 8, 8, 12));
  dir.WriteModel("models/c-floating.vox", Block(3, 3, 3, 1, 1));
  // The signature and a single byte of the four-byte version, so the file ends inside its header.
  dir.Write("models/d-broken.vox", "VOX \x96");
  dir.Write("models/readme.txt", "not a model");
  dir.WriteModel("models/.hidden.vox", Block(2, 2, 2));
  std::filesystem::create_directories(folder / "folder.vox");

  const std::vector<UserModel> models = LoadUserModels(folder, kGrid);
  // The two bad models are listed too, each with its reason. The text file, the dot file and the
  // folder with a .vox name do not appear at all, and the upper-case extension is accepted.
  ASSERT_EQ(models.size(), 4u);
  EXPECT_EQ(models[0].name, "a-block");
  EXPECT_EQ(models[1].name, "b-toadstool");
  EXPECT_TRUE(models[0].usable());
  EXPECT_TRUE(models[1].usable());
  EXPECT_EQ(models[1].Verdict(),
            (folder / "b-toadstool.vox").string() + ": plays as 'b-toadstool'; holds 2 models; the first is used");
  EXPECT_FALSE(models[2].usable());
  EXPECT_NE(models[2].Verdict().find("does not stand on the floor"), std::string::npos);
  EXPECT_FALSE(models[3].usable());
  EXPECT_NE(models[3].Verdict().find("d-broken.vox: file is truncated"), std::string::npos) << models[3].Verdict();
  EXPECT_NE(models[3].Verdict().find("(left out)"), std::string::npos);

  // The toadstool keeps its own colours.
  const VoxelData& toadstool = *models[1].data;
  // Colour 20 is palette entry 19, and a texel takes four bytes with red first, so its red is at 4
  // * 19 = 76. The model must both point at that texel and have the right colour in it.
  const auto uv = PaletteTexelCoordinate(20);
  EXPECT_NE(std::find(toadstool.ModelUVsX.begin(), toadstool.ModelUVsX.end(), uv.x), toadstool.ModelUVsX.end());
  const auto& pixels = toadstool.MyTexture->pixels();
  EXPECT_EQ(pixels[4 * 19 + 0], 215);  // colour 20's red

  // A folder that does not exist gives an empty list, not an error.
  EXPECT_TRUE(LoadUserModels(dir.path() / "missing", kGrid).empty());
}

TEST(UserModelsFolder, UsableModelsJoinAfterTheBuiltInOnesByName) {
  ModelDatabase db;
  db.database = std::make_shared<SOVoxelDatabaseIndexes>();
  auto builtIn = BuildVoxelData(Block(4, 4, 4), kGrid).data;
  // The voxel list and the name list run in parallel: the name at an index belongs to the model at
  // the same index. Both must grow together.
  db.database->AllModelsVoxels.push_back(builtIn);
  db.modelNames.push_back("chicken");
  db.builtInModels = 1;

  TempDir dir;
  dir.WriteModel("models/zebra-ish.vox", Block(5, 5, 5));
  dir.WriteModel("models/floaty.vox", Block(5, 5, 5, 1, 4));
  dir.WriteModel("models/cube.vox", Block(6, 6, 6));
  AppendUserModels(db, LoadUserModels(dir.path() / "models", kGrid));
  // One built-in model plus two usable ones; the floating model is loaded but not added.
  ASSERT_EQ(db.database->AllModelsVoxels.size(), 3u);
  EXPECT_EQ(db.modelNames, (std::vector<std::string>{"chicken", "cube", "zebra-ish"}));
  // The count stays at 1, so it still marks where the user's models begin.
  EXPECT_EQ(db.builtInModels, 1u);
  // Names are looked up by the model's address, and a null pointer gives an empty name.
  EXPECT_EQ(db.NameOf(db.database->AllModelsVoxels[2].get()), "zebra-ish");
  EXPECT_EQ(db.NameOf(builtIn.get()), "chicken");
  EXPECT_EQ(db.NameOf(nullptr), "");

  EXPECT_EQ(UserModelsFolder("/some/data"), std::filesystem::path("/some/data/models"));
}

}  // namespace
}  // namespace kestrabo
