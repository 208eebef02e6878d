/*
 * Tests the way from a voxel model to game data: BuildVoxelData turns file coordinates into sorted
 * grid ids with palette coordinates, MakePaletteTexture supplies the colours those coordinates
 * select, and LoadModelDatabase applies this to the files a manifest lists. Small models built in
 * memory serve as input, written to a temporary folder where loading is tested. Faults come back
 * as message text, which the tests search for the telling words.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Texture.h"
#include "game/voxels/ModelDatabase.h"
#include "tests/game/voxels/TempDir.h"

namespace kestrabo {
namespace {

// Makes a model whose 256 palette entries all differ, so a lookup that is off by one shows up as a
// wrong colour. Entry 8, for example, is red 8, green 10, blue 247.
VoxModel Model(engine::Vector3Int size, std::vector<VoxVoxel> voxels) {
  VoxModel m;
  m.size = size;
  m.voxels = std::move(voxels);
  m.hasPalette = true;
  for (size_t i = 0; i < 256; ++i) m.palette[i] = PackRgba(uint8_t(i), 10, uint8_t(255 - i));
  return m;
}

TEST(ModelDatabase, PlacesAModelCentredOnTheFloorWithAscendingIds) {
  // File axes: x, y (depth), z (up). On a 10 x 6 x 8 grid a 4-wide, 2-deep
  // model is shifted by 3 across and by 3 in depth.
  const engine::Vector3Int grid(10, 6, 8);
  // The voxels are listed out of id order on purpose of the sort: the highest comes first. The
  // shifts are (10 - 4) / 2 = 3 across and (8 - 2) / 2 = 3 in depth, while height is not shifted.
  const VoxModel m = Model({4, 2, 5}, {{3, 1, 4, 9}, {0, 0, 0, 1}, {2, 0, 1, 2}});
  VoxelDataResult r = BuildVoxelData(m, grid);
  ASSERT_TRUE(r.data) << r.error;
  // Ids run along x, then z, then y, so the file's up axis has to become y. The three cells get
  // 33, 115 and 366.
  auto id = [&](int x, int y, int z) { return uint16_t(x + grid.x * (z + grid.z * y)); };
  // (0,0,0) -> cell (3,0,3); (2,0,1) -> (5,1,3); (3,1,4) -> (6,4,4).
  EXPECT_EQ(r.data->ModelVoxels, (std::vector<uint16_t>{id(3, 0, 3), id(5, 1, 3), id(6, 4, 4)}));
  EXPECT_TRUE(std::is_sorted(r.data->ModelVoxels.begin(), r.data->ModelVoxels.end()));
  // The coordinates follow their voxels through the sort.
  EXPECT_EQ(r.data->ModelUVsX[0], PaletteTexelCoordinate(1).x);
  EXPECT_EQ(r.data->ModelUVsX[1], PaletteTexelCoordinate(2).x);
  EXPECT_EQ(r.data->ModelUVsX[2], PaletteTexelCoordinate(9).x);
  // Coordinates count ten-thousandths, so 5000 is 0.5, the middle of a texture one texel high.
  EXPECT_EQ(r.data->ModelUVsY, (std::vector<uint16_t>{5000, 5000, 5000}));
}

TEST(ModelDatabase, TextureCoordinatesPickTheVoxelsPaletteColour) {
  const VoxModel m = Model({1, 1, 1}, {{0, 0, 0, 1}});
  const auto texture = MakePaletteTexture(m);
  ASSERT_EQ(texture->width(), 256);
  ASSERT_EQ(texture->height(), 1);
  // Point filtering keeps neighbouring palette colours from blending into each other.
  EXPECT_EQ(texture->filterMode, engine::Texture::FilterMode::Point);
  // Colour index i is stored in column i - 1, so the loop starts at 1 and index 255 lands in
  // column 254.
  for (int index = 1; index <= 255; ++index) {
    const engine::Vector2Int c = PaletteTexelCoordinate(uint8_t(index));
    const engine::Vector2Int texel = texture->TexelAt({c.x * 0.0001f, c.y * 0.0001f});
    ASSERT_EQ(texel, engine::Vector2Int(index - 1, 0)) << "colour index " << index;
    const uint32_t want = m.ColorOf(uint8_t(index));
    // A pixel takes four bytes, and with a single row the column alone gives the offset.
    const uint8_t* px = &texture->pixels()[size_t(texel.x) * 4];
    ASSERT_EQ(px[0], RedOf(want));
    ASSERT_EQ(px[1], GreenOf(want));
    ASSERT_EQ(px[2], BlueOf(want));
  }
  // The span of the coordinates is the whole texture.
  EXPECT_EQ(texture->TexelAt({0.0f, 0.0f}), engine::Vector2Int(0, 0));
  // A coordinate of exactly 1.0 has to stay on the last texel and not wrap round to column 0.
  EXPECT_EQ(texture->TexelAt({10000 * 0.0001f, 10000 * 0.0001f}), engine::Vector2Int(255, 0));
}

TEST(ModelDatabase, RefusesModelsTheGridCannotHold) {
  // The grid is width, height, depth, but a model's size is width, depth, height. The largest
  // model that fits is therefore {8, 6, 4}, and a height of 5 or a depth of 7 is one too many.
  const engine::Vector3Int grid(8, 4, 6);
  struct Case {
    const char* name;
    VoxModel model;
    const char* fault;
  };
  // The repeated cell has another voxel between its two entries and a different colour each time,
  // so comparing neighbours in the list, or whole entries, would miss it.
  const std::vector<Case> cases = {
      {"too wide", Model({9, 1, 1}, {{0, 0, 0, 1}}), "larger than the 8 x 4 x 6 grid"},
      {"too tall", Model({1, 1, 5}, {{0, 0, 0, 1}}), "larger than"},
      {"too deep", Model({1, 7, 1}, {{0, 0, 0, 1}}), "larger than"},
      {"empty", Model({1, 1, 1}, {}), "holds no voxel"},
      {"a cell twice", Model({2, 2, 2}, {{1, 1, 1, 1}, {0, 0, 0, 2}, {1, 1, 1, 3}}), "lists the voxel at"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VoxelDataResult r = BuildVoxelData(c.model, grid);
    EXPECT_FALSE(r.data);
    EXPECT_NE(r.error.find(c.fault), std::string::npos) << r.error;
  }
  // Exactly the grid's size fits.
  EXPECT_TRUE(BuildVoxelData(Model({8, 6, 4}, {{7, 5, 3, 1}}), grid).data);
}

TEST(ModelDatabase, LoadsTheGoodModelsAndNamesEachRefusedFile) {
  test::TempDir dir;
  dir.WriteModel("small.vox", Model({2, 2, 2}, {{0, 0, 0, 1}, {1, 1, 1, 2}}));
  dir.WriteModel("big.vox", Model({3, 3, 3}, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 2, 2, 1}}));
  dir.WriteModel("toolarge.vox", Model({30, 1, 1}, {{0, 0, 0, 1}}));
  std::vector<uint8_t> truncated = WriteVox(Model({2, 2, 2}, {{0, 0, 0, 1}}));
  // The file still opens but ends three bytes early, so the fault is found while reading its
  // contents.
  truncated.resize(truncated.size() - 3);
  dir.WriteBytes("truncated.vox", truncated);
  dir.WriteModel("skins/cow.vox", Model({2, 1, 1}, {{0, 0, 0, 4}, {1, 0, 0, 5}}));
  const auto manifest = dir.Write("manifest.toml", R"(
[grid]
size = [20, 10, 12]
voxel_size = 0.2

[[model]]
name = "small"
file = "small.vox"
[[model]]
name = "missing"
file = "missing.vox"
[[model]]
name = "toolarge"
file = "toolarge.vox"
[[model]]
name = "truncated"
file = "truncated.vox"
[[model]]
name = "big"
file = "big.vox"

[[skin]]
name = "Cow"
file = "skins/cow.vox"
[[bird]]
name = "Hen"
file = "birds/hen.vox"
)");
  const ModelDatabase db = LoadModelDatabase(manifest);
  ASSERT_TRUE(db.database);
  // A refused file does not stop the load: the database exists, yet ok() is false because errors
  // were collected.
  EXPECT_FALSE(db.ok());
  EXPECT_EQ(db.database->VoxelGridSize, engine::Vector3Int(20, 10, 12));
  EXPECT_FLOAT_EQ(db.database->voxelSize, 0.2f);
  ASSERT_EQ(db.database->AllModelsVoxels.size(), 2u);
  // Names and models stay in step: the three refused entries between the two good ones leave no
  // gap in either list.
  EXPECT_EQ(db.modelNames, (std::vector<std::string>{"small", "big"}));
  EXPECT_EQ(db.database->AllModelsVoxels[1]->ModelVoxels.size(), 3u);
  ASSERT_NE(db.FindSkin("Cow"), nullptr);
  EXPECT_EQ(db.FindSkin("Cow")->model.voxels.size(), 2u);
  EXPECT_EQ(db.FindBird("Hen"), nullptr);

  // Three models and the bird fail; the hen's file was never written.
  ASSERT_EQ(db.errors.size(), 4u);
  // File and fault must occur in the same message, so a fault reported under another file's name
  // does not count.
  auto reported = [&](const char* file, const char* fault) {
    return std::any_of(db.errors.begin(), db.errors.end(), [&](const std::string& e) {
      return e.find(file) != std::string::npos && e.find(fault) != std::string::npos;
    });
  };
  EXPECT_TRUE(reported("missing.vox", "cannot be opened"));
  EXPECT_TRUE(reported("toolarge.vox", "larger than the 20 x 10 x 12 grid"));
  EXPECT_TRUE(reported("truncated.vox", "past the end"));
  EXPECT_TRUE(reported("birds/hen.vox", "cannot be opened"));
}

TEST(ModelDatabase, ABadManifestGivesNoDatabase) {
  test::TempDir dir;
  const ModelDatabase db = LoadModelDatabase(dir.Write("manifest.toml", "[grid]\nsize = [1, 2]\n"));
  // Unlike a bad model file, a bad grid leaves nothing to build on, so the pointer stays empty and
  // the one error names the manifest.
  EXPECT_FALSE(db.database);
  ASSERT_EQ(db.errors.size(), 1u);
  EXPECT_NE(db.errors[0].find("manifest.toml:2: grid.size"), std::string::npos) << db.errors[0];
}

}  // namespace
}  // namespace kestrabo
