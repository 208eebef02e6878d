// The layout of the gun settings and the gun buttons' prices.
#include "game/config/detail/EnumNames.h"
#include "game/config/detail/Schema.h"

namespace kestrabo::detail {

namespace {

using R = NumberRange;

// Local to this source file, like the constant of the same name in SchemaEconomy.cpp; changing one
// leaves the other as it was.
constexpr double kMaxPrice = 1'000'000'000;

// Shared by all seven gun tables, so a key added here as required must appear in every one of
// them.
void DescribeGun(FieldVisitor& v, GunConfig& g) {
  v.Number("power", g.power, R::AtLeast(0).AndAtMost(1000));
  v.Number("radius", g.radius, R::Above(0).AndAtMost(20));
  // The enum travels through an int, so the order of AsingPhysicsNames has to match the enum's
  // values; "OnlyFake" is stored as 2.
  Choice(v, "assignPSX", g.assignPSX, AsingPhysicsNames);
  v.Number("ifBothPhysxEveryX", g.ifBothPhysxEveryX, R::AtLeast(0));
  // Carried for the record's shape; nothing reads them.
  v.Number("upwardsModifier", g.upwardsModifier, R::Between(-1000, 1000), Need::Optional);
  // Accepts the four whole values 0 to 3 and, being optional, keeps the struct's default when the
  // key is absent.
  v.Number("forceMode", g.forceMode, R::Between(0, 3), Need::Optional);
  v.Number("shootTime", g.shootTime, R::AtLeast(0).AndAtMost(100), Need::Optional);
  v.Flag("isTimeBased", g.isTimeBased, Need::Optional);
  v.Flag("TopDown", g.TopDown, Need::Optional);
  v.Number("AimSpeed", g.AimSpeed, R::AtLeast(0).AndAtMost(100), Need::Optional);
}

// Both prices may be 0 but neither may be left out, so a free gun has to be written as such.
void BoughtGun(FieldVisitor& v, std::string_view key, GunButtonConfig& b) {
  v.Table(key, [&](FieldVisitor& t) {
    t.Number("ActivationPrice", b.ActivationPrice, R::Between(0, kMaxPrice));
    t.Number("AmmoPrice", b.AmmoPrice, R::Between(0, kMaxPrice));
  });
}

// A level gun is never bought; only more shots of it are.
void LevelGun(FieldVisitor& v, std::string_view key, GunButtonConfig& b) {
  v.Table(key, [&](FieldVisitor& t) { t.Number("AmmoPrice", b.AmmoPrice, R::Between(0, kMaxPrice)); });
}

}  // namespace

void DescribeGuns(FieldVisitor& v, GunsConfig& c) {
  // Each gun gets its own sub-table, so the same key names can repeat without clashing.
  v.Table("NormalSet", [&](FieldVisitor& t) { DescribeGun(t, c.NormalSet); });
  v.Table("ExploSet", [&](FieldVisitor& t) { DescribeGun(t, c.ExploSet); });
  v.Table("ShotGunSet", [&](FieldVisitor& t) { DescribeGun(t, c.ShotGunSet); });
  v.Table("MachGunSet", [&](FieldVisitor& t) { DescribeGun(t, c.MachGunSet); });
  v.Table("GranadeSet", [&](FieldVisitor& t) { DescribeGun(t, c.GranadeSet); });
  v.Table("GoTrouhtSet", [&](FieldVisitor& t) { DescribeGun(t, c.GoTrouhtSet); });
  v.Table("LaserBeamSet", [&](FieldVisitor& t) { DescribeGun(t, c.LaserBeamSet); });
}

void DescribeGunButtons(FieldVisitor& v, GunsConfig& c) {
  BoughtGun(v, "Explosive", c.Explosive);
  BoughtGun(v, "ShotGun", c.ShotGun);
  BoughtGun(v, "MachineGun", c.MachineGun);
  BoughtGun(v, "Granade", c.Granade);
  // These tables carry AmmoPrice alone; the ActivationPrice of the GunButtonConfig is not visited
  // and keeps whatever value it had.
  LevelGun(v, "ExplosiveMain", c.ExplosiveMain);
  LevelGun(v, "ShotGunMain", c.ShotGunMain);
  LevelGun(v, "MachineGunMain", c.MachineGunMain);
  LevelGun(v, "GranadeMain", c.GranadeMain);
}

}  // namespace kestrabo::detail
