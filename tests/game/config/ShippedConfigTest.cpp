// The shipped scene data loads, and its values make the game the issue asks for.
#include <gtest/gtest.h>
#include <toml++/toml.h>

#include <algorithm>
#include <filesystem>

#include "game/config/ConfigLoader.h"
#include "tests/game/config/ConfigText.h"

namespace kestrabo {
namespace {

const GameConfig& Shipped() {
  static const GameConfig config = [] {
    ConfigResult r = ConfigLoader::Load(KESTRABO_TEST_SHIPPED_CONFIG);
    if (!r) ADD_FAILURE() << r.error().ToString();
    return r ? r.config() : GameConfig{};
  }();
  return config;
}

TEST(ShippedConfig, LoadsWithEveryValueChecked) {
  ConfigResult r = ConfigLoader::Load(KESTRABO_TEST_SHIPPED_CONFIG);
  ASSERT_TRUE(r) << r.error().ToString();
}

TEST(ShippedConfig, GunsFeelDifferent) {
  const GunsConfig& g = Shipped().guns;
  // The explosive is clearly stronger than the ball, the grenade's delayed
  // blast (a fifth of its radius, the sphere having shrunk) bigger still.
  EXPECT_GE(g.ExploSet.radius, 1.5f * g.NormalSet.radius);
  EXPECT_GT(g.ExploSet.power, 2.0f * g.NormalSet.power);
  EXPECT_GT(0.2f * g.GranadeSet.radius, g.ExploSet.radius);
  // Pellets and machine-gun rounds are small bites; the stream is the smallest.
  EXPECT_LT(g.ShotGunSet.radius, g.NormalSet.radius);
  EXPECT_LT(g.MachGunSet.radius, g.ShotGunSet.radius);
  // The many machine-gun hits stay cheap.
  EXPECT_EQ(g.MachGunSet.assignPSX, AsingPhysics::OnlyFake);
  // Each bought gun sells shots, and a level gun's shots cost more.
  for (ProjectileType bought :
       {ProjectileType::Explosive, ProjectileType::ShotGun, ProjectileType::MachineGun, ProjectileType::Granade}) {
    const ProjectileType level = ProjectileType(int(bought) + 10);
    EXPECT_GT(g.PricesFor(bought).ActivationPrice, g.PricesFor(bought).AmmoPrice) << ToString(bought);
    EXPECT_GT(g.PricesFor(level).AmmoPrice, g.PricesFor(bought).AmmoPrice) << ToString(level);
  }
}

TEST(ShippedConfig, PricesRiseGently) {
  const DifficultyConfig& d = Shipped().difficulty;
  for (const std::vector<int32_t>* list : {&d.SkinPrices, &d.GunPrices, &d.AdPrices}) {
    EXPECT_TRUE(std::is_sorted(list->begin(), list->end()));
    // No step more than doubles the one before.
    for (size_t i = 1; i < list->size(); ++i) EXPECT_LE((*list)[i], 2 * (*list)[i - 1]) << i;
  }
  EXPECT_GE(d.SkinPrices.size(), 9u);
  EXPECT_GE(d.GunPrices.size(), 5u);
}

TEST(ShippedConfig, ShipsNoDeveloperShortcuts) {
  const GameConfig& c = Shipped();
  EXPECT_FALSE(c.services.AdsDevTestMode);
  EXPECT_EQ(c.progress.Money, 0);
  EXPECT_FALSE(c.progress.ExploGun.Activated || c.progress.ShotGun.Activated || c.progress.MachGun.Activated ||
               c.progress.Granade.Activated);
}

// The models are made for one grid; the scene must place them on the same.
TEST(ShippedConfig, GridMatchesTheGeneratedModels) {
  if (!std::filesystem::exists(KESTRABO_TEST_MODEL_MANIFEST)) GTEST_SKIP() << "models not generated in this tree";
  const toml::table manifest = toml::parse_file(KESTRABO_TEST_MODEL_MANIFEST);
  const toml::array* size = manifest["grid"]["size"].as_array();
  ASSERT_NE(size, nullptr);
  const GridConfig& grid = Shipped().grid;
  EXPECT_EQ(grid.VoxelGridSize,
            engine::Vector3Int((*size)[0].value_or(0), (*size)[1].value_or(0), (*size)[2].value_or(0)));
  EXPECT_FLOAT_EQ(grid.voxelSize, float(manifest["grid"]["voxel_size"].value_or(0.0)));
  // The grid stands on the ground's top face.
  EXPECT_FLOAT_EQ(grid.center.y - 0.5f * grid.VoxelGridSize.y * grid.voxelSize, 0.0f);
  const DestructionConfig& d = Shipped().destruction;
  EXPECT_FLOAT_EQ(d.ground.center.y + 0.5f * d.ground.size.y, 0.0f);
}

// Code that runs without the file (tests, tools) gets a valid scene too.
TEST(ShippedConfig, BuiltInDefaultsPassTheFilesChecks) {
  const auto fault = ConfigLoader::Check(GameConfig{});
  EXPECT_FALSE(fault.has_value()) << fault->ToString();
}

}  // namespace
}  // namespace kestrabo
