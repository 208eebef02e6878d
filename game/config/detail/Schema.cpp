/*
 * Walks the whole GameConfig by opening one table per part and passing the visitor received inside
 * to that part's Describe function. Each part is handed over by reference, so one walk serves a
 * visitor that fills the settings and one that writes them out. The parts are independent here: no
 * rule at this level compares one table with another.
 */
#include "game/config/detail/Schema.h"

namespace kestrabo::detail {

void DescribeGameConfig(FieldVisitor& v, GameConfig& c) {
  v.Table("grid", [&](FieldVisitor& t) { DescribeGrid(t, c.grid); });
  v.Table("camera", [&](FieldVisitor& t) { DescribeCamera(t, c.camera); });
  v.Table("rotation", [&](FieldVisitor& t) { DescribeRotation(t, c.rotation); });
  v.Table("guns", [&](FieldVisitor& t) { DescribeGuns(t, c.guns); });
  // Shares c.guns with the table above: that one covers how the guns behave, this one what their
  // buttons cost, so one struct is filled from two tables.
  v.Table("gun_buttons", [&](FieldVisitor& t) { DescribeGunButtons(t, c.guns); });
  v.Table("projectile", [&](FieldVisitor& t) { DescribeProjectile(t, c.projectile); });
  v.Table("trajectory", [&](FieldVisitor& t) { DescribeTrajectory(t, c.trajectory); });
  v.Table("aim", [&](FieldVisitor& t) { DescribeAim(t, c.aim); });
  v.Table("destruction", [&](FieldVisitor& t) { DescribeDestruction(t, c.destruction); });
  v.Table("hit_wall", [&](FieldVisitor& t) { DescribeHitWall(t, c.hitWall); });
  v.Table("banner", [&](FieldVisitor& t) { DescribeBanner(t, c.banner); });
  v.Table("tutorial", [&](FieldVisitor& t) { DescribeTutorial(t, c.tutorial); });
  v.Table("difficulty", [&](FieldVisitor& t) { DescribeDifficulty(t, c.difficulty); });
  v.Table("power_ups", [&](FieldVisitor& t) { DescribePowerUps(t, c.powerUps); });
  v.Table("progress", [&](FieldVisitor& t) { DescribeProgress(t, c.progress); });
  v.Table("skins", [&](FieldVisitor& t) { DescribeSkins(t, c.skins); });
  v.Table("birds", [&](FieldVisitor& t) { DescribeBirds(t, c.birds); });
  v.Table("audio", [&](FieldVisitor& t) { DescribeAudio(t, c.audio); });
  v.Table("ui", [&](FieldVisitor& t) { DescribeUi(t, c.ui); });
  v.Table("services", [&](FieldVisitor& t) { DescribeServices(t, c.services); });
  v.Table("settings", [&](FieldVisitor& t) { DescribeSettings(t, c.settings); });
}

}  // namespace kestrabo::detail
