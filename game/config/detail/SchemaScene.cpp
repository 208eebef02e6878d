// The layout of the scene's geometry and its shooting and destruction values.
#include <glm/geometric.hpp>

#include "game/config/detail/EnumNames.h"
#include "game/config/detail/Schema.h"

namespace kestrabo::detail {

namespace {

using R = NumberRange;

// Model voxel ids are 16-bit, so a grid can address at most this many cells.
constexpr double kMaxGridCells = 65536;

// Used for the kill zones and for the ground, so a change to these keys affects both. Every
// component of size must exceed 0, which rules out a flat box; center is unbounded.
void DescribeBox(FieldVisitor& v, PlacedBox& b) {
  v.Point("center", b.center, R::Any());
  v.Point("size", b.size, R::Above(0));
}

void DescribeDynamite(FieldVisitor& v, DynamiteConfig& d) {
  v.Point("position", d.position, R::Any());
  v.Number("size", d.size, R::Above(0));
  v.Number("radius", d.radius, R::Above(0));
  // Unlike size and radius this may be 0, so a charge without force is valid.
  v.Number("Explopower", d.Explopower, R::AtLeast(0));
}

}  // namespace

void DescribeGrid(FieldVisitor& v, GridConfig& c) {
  // Bounds each axis alone; three axes within range can still multiply to far too many cells,
  // which the rule below catches.
  v.Cells("VoxelGridSize", c.VoxelGridSize, R::Between(1, kMaxGridCells));
  // Casting the first factor makes the whole product a double. At the axis limits it reaches 65536
  // cubed, far past 32 bits yet exact in a double. A grid of 64 x 32 x 32 gives 65536 and passes;
  // 64 x 32 x 33 gives 67584 and fails.
  const double cells = double(c.VoxelGridSize.x) * c.VoxelGridSize.y * c.VoxelGridSize.z;
  v.Rule(cells <= kMaxGridCells, "VoxelGridSize", "holds more than 65536 cells, more than model ids can address");
  v.Number("voxelSize", c.voxelSize, R::Above(0).AndAtMost(10));
  v.Point("center", c.center, R::Any());
}

void DescribeCamera(FieldVisitor& v, CameraConfig& c) {
  v.Point("position", c.position, R::Any());
  v.Point("look_at", c.lookAt, R::Any());
  // Tests the distance rather than equality, since two points almost on top of each other give no
  // dependable view direction.
  v.Rule(glm::length(c.lookAt - c.position) > 1e-4f, "look_at", "must differ from position");
  // Both ends are excluded: perspective projection uses the tangent of half the angle, which is 0
  // at 0 degrees and has no finite value at 180.
  v.Number("field_of_view", c.fieldOfView, R::Above(0).AndBelow(180));
  v.Number("near_clip", c.nearClip, R::Above(0));
  v.Number("far_clip", c.farClip, R::Above(0));
  // Evaluated at the call, so both distances have to be read first. Equal values fail too, as they
  // would leave the view no depth.
  v.Rule(c.farClip > c.nearClip, "far_clip", "must be greater than near_clip");
  v.Colour("background", c.background);
  v.Number("shakeAmount", c.shakeAmount, R::AtLeast(0).AndAtMost(5));
}

void DescribeRotation(FieldVisitor& v, RotationConfig& c) {
  v.Table("swipe", [&](FieldVisitor& t) {
    t.Number("DefaultDPi", c.swipe.DefaultDPi, R::Between(1, 10000));
    t.Number("RotateEvery", c.swipe.RotateEvery, R::Between(1, 360));
  });
  v.Table("sway", [&](FieldVisitor& t) {
    t.Flag("AutoRotate", c.sway.AutoRotate);
    t.Flag("RotateRBD", c.sway.RotateRBD);
    // No rule orders the two angles, so RotateFrom may be the larger one.
    t.Number("RotateFrom", c.sway.RotateFrom, R::Between(-360, 360));
    t.Number("RotateTo", c.sway.RotateTo, R::Between(-360, 360));
    t.Number("speed", c.sway.speed, R::AtLeast(0).AndAtMost(100));
    t.Curve("myCurve", c.sway.myCurve);
  });
}

void DescribeProjectile(FieldVisitor& v, ProjectileConfig& c) {
  v.Number("radius", c.radius, R::Above(0).AndAtMost(10));
  v.Number("trigger_radius", c.triggerRadius, R::Above(0).AndAtMost(10));
  v.Number("mass", c.mass, R::Above(0).AndAtMost(1000));
  v.Number("drag", c.drag, R::AtLeast(0).AndAtMost(100));
  v.Number("skin_size", c.skinSize, R::Above(0).AndAtMost(10));
}

void DescribeTrajectory(FieldVisitor& v, TrajectoryConfig& c) {
  v.Number("InTime", c.InTime, R::Above(0).AndAtMost(10));
  // Two is the lowest count allowed, so a single ball is refused.
  v.Number("balls", c.balls, R::Between(2, 200));
  v.Colour("ball_color", c.ballColor);
  v.Colour("marker_color", c.markerColor);
  v.Number("marker_size", c.markerSize, R::Above(0).AndAtMost(10));
  v.Number("marker_lift", c.markerLift, R::Between(0, 10));
}

void DescribeAim(FieldVisitor& v, AimConfig& c) {
  v.Number("multiplyer", c.multiplyer, R::Above(0).AndAtMost(1000));
  v.Number("ZOffset", c.ZOffset, R::Between(-100, 100));
  v.Number("base_height", c.baseHeight, R::Between(-100, 100));
  v.Number("launch_distance", c.launchDistance, R::Above(0).AndAtMost(100));
  v.Number("handle_radius", c.handleRadius, R::Above(0).AndAtMost(1000));
  v.Number("anchor_radius", c.anchorRadius, R::Above(0).AndAtMost(1000));
  v.Number("anchor_height", c.anchorHeight, R::Between(0, 1920));
  // The file groups these two in a sub-table while AimConfig holds them flat, with a cross prefix
  // to tell them apart.
  v.Table("CrossMover", [&](FieldVisitor& t) {
    t.Number("speed", c.crossSpeed, R::Above(0).AndAtMost(100));
    t.Number("RaycastRadius", c.crossRaycastRadius, R::Above(0).AndAtMost(10));
  });
}

void DescribeDestruction(FieldVisitor& v, DestructionConfig& c) {
  v.Number("minDisconecVoxBonus", c.minDisconecVoxBonus, R::AtLeast(1));
  // Includes -100 but excludes 0, so the value keeps a negative sign: -9.81 passes, while 0 and
  // 9.81 fail.
  v.Number("RBDGravity", c.RBDGravity, R::AtLeast(-100).AndBelow(0));
  v.Number("RandomForceSpeed", c.RandomForceSpeed, R::AtLeast(0).AndAtMost(100));
  v.Number("maxPhysicsSimulatedVoxels", c.maxPhysicsSimulatedVoxels, R::AtLeast(1));
  // May be 0, whereas the simulated count above must be at least 1.
  v.Number("maxLivePhysicsVoxels", c.maxLivePhysicsVoxels, R::AtLeast(0));
  v.Number("SimalationSlowDown", c.SimalationSlowDown, R::Above(0).AndAtMost(4));
  // Same key name as at the top of this table but a separate value, stored in floodFillBonusMin;
  // setting one does not change the other.
  v.Table("FloodFill3d", [&](FieldVisitor& t) { t.Number("minDisconecVoxBonus", c.floodFillBonusMin, R::AtLeast(1)); });
  v.Table("ground", [&](FieldVisitor& t) {
    // Adds the box's keys to the ground table itself, so center, size and color end up side by
    // side.
    DescribeBox(t, c.ground);
    t.Colour("color", c.groundColor);
  });
  // Each entry is a table of its own. When a reader makes room, TableList replaces the vector with
  // default entries, so none from before remain mixed in.
  TableList(v, "kill_zones", c.killZones, DescribeBox);
  TableList(v, "dynamite", c.dynamite, DescribeDynamite);
}

void DescribeHitWall(FieldVisitor& v, HitWallConfig& c) {
  v.Number("MinLocalHitValue", c.MinLocalHitValue, R::Between(0, 1));
  v.Number("MaxLocalHitValue", c.MaxLocalHitValue, R::Between(0, 1));
  // Equal limits are allowed: 0.4 and 0.4 pass, while a minimum of 0.6 with a maximum of 0.4
  // fails.
  v.Rule(c.MaxLocalHitValue >= c.MinLocalHitValue, "MaxLocalHitValue", "must be at least MinLocalHitValue");
  v.Flag("active", c.active);
}

}  // namespace kestrabo::detail
