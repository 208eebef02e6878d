#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/common/GunKinds.h"
#include "game/economy/SaveLoadManager.h"
#include "game/scene/FlowRig.h"
#include "tests/game/shooting/RangeFixture.h"

namespace kestrabo {
namespace {

// The range hands out the guns it was asked for, with their shots, on the
// game's HUD; the level guns of that HUD stay hidden, since no level of the
// range hands them out, and each gun fires with its weapon's settings.
TEST(ShootingRange, OwnedGunsShowWithTheirShotsAndLevelGunsStayHidden) {
  ShootingRange::Options o = test::RangeFixture::Options();
  o.ownedGuns = {{ProjectileType::Explosive, 99}, {ProjectileType::MachineGun, 9}};
  test::RangeFixture f(o);
  f.Step(2);
  struct Case {
    ProjectileType kind;
    bool shown;
    int shots;
  };
  const Case cases[] = {{ProjectileType::Normal, true, -1},        {ProjectileType::Explosive, true, 99},
                        {ProjectileType::MachineGun, true, 9},     {ProjectileType::ShotGun, false, 0},
                        {ProjectileType::ExplosiveMain, false, 0}, {ProjectileType::GranadeMain, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.kind)));
    UIPowerUpShower& gun = f.Gun(c.kind);
    EXPECT_EQ(gun.transform().localScale().x > 0.5f, c.shown);
    EXPECT_EQ(gun.projCounter->Count, c.shots);
    EXPECT_EQ(gun.Settings, SettingsFor(f.shooting(), c.kind));
  }
  EXPECT_EQ(f.Gun(ProjectileType::Explosive).projCounter, f.range.saveLoad->LastSavedData->ExploGun)
      << "a bought gun counts in the range's record";
}

}  // namespace
}  // namespace kestrabo
