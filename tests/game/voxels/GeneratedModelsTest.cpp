// The default models the build generates: what every level relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/voxels/ModelDatabase.h"
#include "game/voxels/ObjectConstructor.h"
#include "tests/game/voxels/ConstructorFixture.h"

namespace kestrabo {
namespace {

class GeneratedModels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    db_ = new ModelDatabase(LoadModelDatabase(std::filesystem::path(KESTRABO_TEST_MODELS_DIR) / "manifest.toml"));
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  static ModelDatabase* db_;
};
ModelDatabase* GeneratedModels::db_ = nullptr;

// Face-connected parts of a set of cells on the grid.
int Parts(const std::vector<uint16_t>& ids, const engine::Vector3Int& g) {
  std::vector<int8_t> state(size_t(g.x) * g.y * g.z, 0);  // 1 = voxel, 2 = visited
  for (uint16_t id : ids) state[id] = 1;
  int parts = 0;
  std::vector<int> stack;
  for (uint16_t seed : ids) {
    if (state[seed] != 1) continue;
    ++parts;
    stack.push_back(seed);
    state[seed] = 2;
    while (!stack.empty()) {
      const int id = stack.back();
      stack.pop_back();
      const int x = id % g.x, y = id / (g.x * g.z), z = (id / g.x) % g.z;
      const int n[6][3] = {{x - 1, y, z}, {x + 1, y, z}, {x, y - 1, z}, {x, y + 1, z}, {x, y, z - 1}, {x, y, z + 1}};
      for (const auto& c : n) {
        if (c[0] < 0 || c[1] < 0 || c[2] < 0 || c[0] >= g.x || c[1] >= g.y || c[2] >= g.z) continue;
        const int j = c[0] + g.x * (c[2] + g.z * c[1]);
        if (state[size_t(j)] == 1) state[size_t(j)] = 2, stack.push_back(j);
      }
    }
  }
  return parts;
}

TEST_F(GeneratedModels, AllLoadWithoutErrors) {
  ASSERT_TRUE(db_->database);
  for (const std::string& e : db_->errors) ADD_FAILURE() << e;
  const engine::Vector3Int g = db_->database->VoxelGridSize;
  EXPECT_LE(g.x * g.y * g.z, 65536);
  EXPECT_GT(db_->database->voxelSize, 0.0f);
}

TEST_F(GeneratedModels, ListTheAnimalsSmallestFirst) {
  const std::set<std::string> names(db_->modelNames.begin(), db_->modelNames.end());
  for (const char* required : {"cow", "pig", "sheep", "cat", "dog", "rabbit", "chicken", "duck", "horse", "donkey",
                               "elephant", "giraffe", "penguin", "frog", "bear", "fox"})
    EXPECT_TRUE(names.count(required)) << required;
  EXPECT_GT(names.size(), 16u);
  const auto& models = db_->database->AllModelsVoxels;
  for (size_t i = 1; i < models.size(); ++i)
    EXPECT_LE(models[i - 1]->ModelVoxels.size(), models[i]->ModelVoxels.size()) << db_->modelNames[i];
}

// Each animal: 1,000 to 12,000 voxels in ascending ids, standing on the
// floor inside the grid with room to spare, in one piece (the game drops
// any part cut off from the body), coloured in several shades.
TEST_F(GeneratedModels, EachAnimalIsPlayable) {
  const engine::Vector3Int g = db_->database->VoxelGridSize;
  const int layer = g.x * g.z;
  for (size_t i = 0; i < db_->database->AllModelsVoxels.size(); ++i) {
    const VoxelData& m = *db_->database->AllModelsVoxels[i];
    SCOPED_TRACE(db_->modelNames[i]);
    ASSERT_GE(m.ModelVoxels.size(), 1000u);
    ASSERT_LE(m.ModelVoxels.size(), 12000u);
    ASSERT_EQ(m.ModelUVsX.size(), m.ModelVoxels.size());
    ASSERT_EQ(m.ModelUVsY.size(), m.ModelVoxels.size());
    EXPECT_TRUE(std::is_sorted(m.ModelVoxels.begin(), m.ModelVoxels.end()));
    EXPECT_LT(m.ModelVoxels.front(), layer) << "does not stand on the floor";
    engine::Vector3Int lo(1 << 20), hi(-1);
    for (uint16_t id : m.ModelVoxels) {
      const engine::Vector3Int c(id % g.x, id / layer, (id / g.x) % g.z);
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
    EXPECT_GE(lo.x, 2);
    EXPECT_GE(lo.z, 2);
    EXPECT_LE(hi.x, g.x - 3);
    EXPECT_LE(hi.y, g.y - 3);
    EXPECT_LE(hi.z, g.z - 3);
    EXPECT_EQ(Parts(m.ModelVoxels, g), 1);
    const std::set<uint16_t> colours(m.ModelUVsX.begin(), m.ModelUVsX.end());
    EXPECT_GE(colours.size(), 8u);
    EXPECT_NE(m.MyTexture, nullptr);
  }
}

// Past the last model the order of the models is shuffled per level number.
// A level sizes its shots and timer by the model it looks up first and then
// builds, and its panels look it up again: all must be the same animal.
TEST_F(GeneratedModels, EachLevelBuildsTheAnimalItsSettingsWereSizedFor) {
  const SOVoxelDatabaseIndexes& builtIn = *db_->database;
  test::ConstructorFixture f(builtIn.VoxelGridSize, builtIn.voxelSize);
  f.database->AllModelsVoxels = builtIn.AllModelsVoxels;
  ASSERT_LE(f.database->AllModelsVoxels.size(), 25u) << "levels 25 on must lie past the last model";
  ObjectConstructor& oc = *f.constructor;
  oc.BuildInitialVoxelGrid(0);
  std::set<const VoxelData*> seen;
  for (int level = 25; level < 125; ++level) {
    SCOPED_TRACE(level);
    f.RunToEnd(oc.ResetVoxels(level));
    const VoxelDataRef sized = oc.RandomVoxelDataList[size_t(oc.ReturnNewLevel(level))];
    f.RunToEnd(oc.BuildVoxelModel(level));
    oc.UpdateCurrentVoxelsCount(level);
    ASSERT_EQ(oc.CurrentModelVoxelsCount, int(sized->ModelVoxels.size()));
    ASSERT_TRUE(std::equal(oc.CurrentModelVoxelsIds.begin(), oc.CurrentModelVoxelsIds.end(), sized->ModelVoxels.begin(),
                           sized->ModelVoxels.end()));
    // The losing offer and the reward panel look the level up once more.
    EXPECT_EQ(oc.RandomVoxelDataList[size_t(oc.ReturnNewLevel(level))], sized);
    EXPECT_EQ(oc.RandomVoxelDataList[size_t(oc.ReturnNewLevel(level))], sized);
    seen.insert(sized.get());
  }
  // Still a mix of animals, not one model over and over.
  EXPECT_GT(seen.size(), f.database->AllModelsVoxels.size() / 2);
}

TEST_F(GeneratedModels, EverySkinAndBirdHasASmallModel) {
  for (const char* skin : {"Cow", "Cat", "Donkey", "Elephant", "Hog", "Ostrich", "Rabbit", "Seal", "Sheep"}) {
    const SmallVoxelModel* m = db_->FindSkin(skin);
    ASSERT_NE(m, nullptr) << skin;
    EXPECT_LE(std::max({m->model.size.x, m->model.size.y, m->model.size.z}), 16) << skin;
    EXPECT_GE(std::max({m->model.size.x, m->model.size.y, m->model.size.z}), 8) << skin;
  }
  for (const char* bird : {"Hen", "Chick", "Crow", "HornBill", "Parrot"}) {
    const SmallVoxelModel* m = db_->FindBird(bird);
    ASSERT_NE(m, nullptr) << bird;
    EXPECT_LE(std::max({m->model.size.x, m->model.size.y, m->model.size.z}), 16) << bird;
  }
}

}  // namespace
}  // namespace kestrabo
