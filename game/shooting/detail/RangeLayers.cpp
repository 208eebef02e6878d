/*
 * Sets up the physics layers of the shooting range: their names, the pairs that pass through each
 * other, and a mask that selects the voxel layers. ShootingRange::Build calls Apply before it
 * creates objects and hands VoxelMask to the projectile template.
 */
#include "game/shooting/detail/RangeLayers.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace kestrabo::detail {

void RangeLayers::Apply(engine::PhysicsWorld& world) const {
  world.SetLayerName(Static, "Static");
  world.SetLayerName(FakeDynamic, "FakeDynamic");
  world.SetLayerName(Dynamic, "Dynamic");
  world.SetLayerName(Grounded, "Grounded");
  world.SetLayerName(Bonus, "Bonus");
  world.SetLayerName(Projectile, "Projectile");
  world.SetLayerName(ProjectileTrigger, "ProjectileTrigger");
  world.SetLayerName(Ground, "Ground");
  // The loop also meets FakeDynamic itself, so these voxels collide neither with other layers nor
  // with one another.
  for (int layer = 0; layer < engine::PhysicsWorld::kLayerCount; ++layer)
    world.IgnoreLayerCollision(FakeDynamic, layer);
  world.IgnoreLayerCollision(Projectile, Projectile);
  world.IgnoreLayerCollision(Projectile, ProjectileTrigger);
  world.IgnoreLayerCollision(ProjectileTrigger, ProjectileTrigger);
  world.IgnoreLayerCollision(Static, Static);
  world.IgnoreLayerCollision(Ground, Ground);
}

uint32_t RangeLayers::VoxelMask() const {
  return engine::LayerBit(Static) | engine::LayerBit(FakeDynamic) | engine::LayerBit(Dynamic) |
         engine::LayerBit(Grounded);
}

}  // namespace kestrabo::detail
