// The lookups the scene assembly uses to hand settings to components.
#include <gtest/gtest.h>

#include "game/config/GameConfig.h"

namespace kestrabo {
namespace {

// Comparing addresses rather than values means a lookup that returned a copy, or another gun's
// record with equal defaults, would fail. A gun's plain, TMP and Main kinds share one record here,
// while PricesFor tells them apart.
TEST(GunsConfig, EveryKindUsesItsWeaponsRecord) {
  const GunsConfig g;
  const struct {
    ProjectileType kind;
    const GunConfig* settings;
  } table[] = {
      {ProjectileType::Normal, &g.NormalSet},         {ProjectileType::Explosive, &g.ExploSet},
      {ProjectileType::ExplosiveTMP, &g.ExploSet},    {ProjectileType::ExplosiveMain, &g.ExploSet},
      {ProjectileType::ShotGun, &g.ShotGunSet},       {ProjectileType::ShotGunTMP, &g.ShotGunSet},
      {ProjectileType::ShotGunMain, &g.ShotGunSet},   {ProjectileType::MachineGun, &g.MachGunSet},
      {ProjectileType::MachineGunTMP, &g.MachGunSet}, {ProjectileType::MachineGunMain, &g.MachGunSet},
      {ProjectileType::Granade, &g.GranadeSet},       {ProjectileType::GranadeTMP, &g.GranadeSet},
      {ProjectileType::GranadeMain, &g.GranadeSet},   {ProjectileType::LaserBeam, &g.LaserBeamSet},
      {ProjectileType::GoTrouht, &g.GoTrouhtSet},
  };
  for (const auto& row : table) EXPECT_EQ(&g.SettingsFor(row.kind), row.settings) << ToString(row.kind);
}

TEST(GunsConfig, OnlyBoughtAndLevelGunsHavePrices) {
  const GunsConfig g;
  EXPECT_EQ(g.PricesFor(ProjectileType::Explosive), g.Explosive);
  EXPECT_EQ(g.PricesFor(ProjectileType::GranadeMain), g.GranadeMain);
  // Kinds without a price entry answer with a default GunButtonConfig, so a caller gets a value
  // for them too. ShotGunTMP shares its settings record with ShotGun but has no prices.
  EXPECT_EQ(g.PricesFor(ProjectileType::Normal), GunButtonConfig{});
  EXPECT_EQ(g.PricesFor(ProjectileType::ShotGunTMP), GunButtonConfig{});
}

TEST(PowerUpsConfig, LookedUpByType) {
  const PowerUpsConfig p;
  EXPECT_EQ(&p.For(PowerUpType::Power), &p.Power);
  EXPECT_EQ(&p.For(PowerUpType::IdleMoney), &p.IdleMoney);
  EXPECT_EQ(&p.For(PowerUpType::NextGun), &p.NextGun);
}

TEST(CurveConfig, BecomesTheEnginesCurve) {
  // The first two numbers of a key are its time and value, the last two its tangents.
  const CurveConfig c{{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}};
  const engine::AnimationCurve curve = c.ToAnimationCurve();
  EXPECT_EQ(curve.length(), 2);
  EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-5f);  // unit tangents: a straight line
  // Past the last key the curve holds that key's value: at time 2 it gives 1, where extending the
  // line would give 2.
  EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 1.0f);
}

}  // namespace
}  // namespace kestrabo
