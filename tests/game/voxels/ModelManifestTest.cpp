/*
 * Checks how manifest text becomes a grid, a voxel size and lists of models, skins and birds, and
 * how a bad manifest is refused. Most tests hand text straight to ParseModelManifest, which needs
 * the path just for resolving file entries and for prefixing errors; the last goes through
 * ReadModelManifest, which opens the file itself. A result holds either a manifest or an error
 * message.
 */
#include <gtest/gtest.h>

#include "game/voxels/ModelManifest.h"

namespace kestrabo {
namespace {

// Entries are resolved against this path's folder, so "farm/cow.vox" becomes
// "/models/farm/cow.vox".
const std::filesystem::path kPath = "/models/manifest.toml";

TEST(ModelManifest, ReadsGridModelsSkinsAndBirdsInOrder) {
  ManifestReadResult r = ParseModelManifest(R"(
[grid]
size = [32, 20, 16]
voxel_size = 0.125

[[model]]
name = "pig"
file = "pig.vox"

[[model]]
name = "cow"
file = "farm/cow.vox"

[[skin]]
name = "Cow"
file = "skins/cow.vox"

[[bird]]
name = "Hen"
file = "./birds/hen.vox"
)",
                                            kPath);
  ASSERT_TRUE(r) << r.error;
  const ModelManifest& m = *r.manifest;
  EXPECT_EQ(m.gridSize, engine::Vector3Int(32, 20, 16));
  EXPECT_FLOAT_EQ(m.voxelSize, 0.125f);
  ASSERT_EQ(m.models.size(), 2u);
  EXPECT_EQ(m.models[0].name, "pig");
  EXPECT_EQ(m.models[1].file, std::filesystem::path("/models/farm/cow.vox"));
  EXPECT_EQ(m.models[1].line, 10);
  ASSERT_EQ(m.skins.size(), 1u);
  ASSERT_EQ(m.birds.size(), 1u);
  // Paths compare by their text, so this holds only if the "./" has been removed.
  EXPECT_EQ(m.birds[0].file, std::filesystem::path("/models/birds/hen.vox"));
}

// Each bad manifest is refused with "file:line: field: fault".
TEST(ModelManifest, RefusesBadManifestsNamingLineAndField) {
  const char* grid = "[grid]\nsize = [40, 40, 40]\nvoxel_size = 0.1\n";
  const std::string model = "[[model]]\nname = \"a\"\nfile = \"a.vox\"\n";
  // Some values single out one check. 1023 x 64 x 1 is 65,472 cells, so only the axis limit
  // refuses it, while 1022 x 1022 x 1 passes that limit and fails on the cell count. 3000000000
  // does not fit a 32-bit int, so the range has to be tested before narrowing. Comparisons with
  // nan are false, so a test for "0 or less" would let it through. "x/../../b.vox" starts inside
  // the folder and then climbs out of it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[[model]]\nname = \"a\"\nfile = \"a.vox\"\n", "grid: missing"},
      {"[grid]\nsize = [40, 40]\nvoxel_size = 0.1\n" + model, ":2: grid.size: must be an array of 3"},
      {"[grid]\nsize = [40, 0, 40]\nvoxel_size = 0.1\n" + model, "grid.size: each axis must be 1 to 1022"},
      {"[grid]\nsize = [1023, 64, 1]\nvoxel_size = 0.1\n" + model, "grid.size: each axis must be 1 to 1022 (the most"},
      {"[grid]\nsize = [3000000000, 3000000000, 3000000000]\nvoxel_size = 0.1\n" + model, "must be 1 to 1022"},
      {"[grid]\nsize = [40.5, 40, 40]\nvoxel_size = 0.1\n" + model, "grid.size: must be an array of 3 whole"},
      {"[grid]\nsize = [64, 64, 64]\nvoxel_size = 0.1\n" + model, "262144 cells, more than the 65536"},
      {"[grid]\nsize = [1022, 1022, 1]\nvoxel_size = 0.1\n" + model, "1044484 cells, more than the 65536"},
      {"[grid]\nsize = [40, 40, 40]\nvoxel_size = 0\n" + model, ":3: grid.voxel_size: must be above 0"},
      {"[grid]\nsize = [40, 40, 40]\nvoxel_size = nan\n" + model, "grid.voxel_size: must be above 0"},
      {"[grid]\nsize = [40, 40, 40]\nvoxel_size = \"big\"\n" + model, "grid.voxel_size: must be a number"},
      {"[grid]\nsize = [40, 40, 40]\n" + model, "grid.voxel_size: missing"},
      {std::string(grid), "model: the manifest lists no model"},
      {std::string(grid) + "[[model]]\nname = \"a\"\n", "model[0].file: missing"},
      {std::string(grid) + "[[model]]\nfile = \"a.vox\"\n", "model[0].name: missing"},
      {std::string(grid) + "[[model]]\nname = \"a\"\nfile = 3\n", "model[0].file: must be a string"},
      {std::string(grid) + "[[model]]\nname = \"a\"\nfile = \"/etc/passwd\"\n", "inside the manifest's folder"},
      {std::string(grid) + "[[model]]\nname = \"a\"\nfile = \"../secret.vox\"\n", "inside the manifest's folder"},
      {std::string(grid) + "[[model]]\nname = \"a\"\nfile = \"x/../../b.vox\"\n", "inside the manifest's folder"},
      {std::string(grid) + model + model, ":8: model[1].name: 'a' is listed twice"},
      {std::string(grid) + "[[model]]\nname = \"a\"\nfile = \"a.vox\"\ncolour = 2\n", "model[0].colour: unknown key"},
      {std::string(grid) + "[[skin]]\nname = \"Cow\"\n" + model, "skin[0].file: missing"},
      {std::string(grid) + model + "[extra]\n", "extra: unknown key"},
      {"model = 3\n" + std::string(grid), "model: must be an array of tables"},
      {std::string(grid) + "[[model]\n", "manifest.toml:4:"},
  };
  for (const auto& [text, fault] : cases) {
    SCOPED_TRACE(text);
    ManifestReadResult r = ParseModelManifest(text, kPath);
    EXPECT_FALSE(r.manifest.has_value());
    EXPECT_NE(r.error.find(fault), std::string::npos) << "message: " << r.error;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the message begins with the manifest's path and a colon.
    EXPECT_EQ(r.error.rfind("/models/manifest.toml:", 0), 0u) << "message: " << r.error;
  }
}

TEST(ModelManifest, ReportsAMissingFile) {
  ManifestReadResult r = ReadModelManifest("/nonexistent/kestrabo/manifest.toml");
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("cannot be opened"), std::string::npos);
}

}  // namespace
}  // namespace kestrabo
