#include "game/common/GameLayers.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

namespace kestrabo {

void GameLayers::Apply(engine::PhysicsWorld& world) const {
  world.SetLayerName(Static, "Static");
  world.SetLayerName(FakeDynamic, "FakeDynamic");
  world.SetLayerName(Dynamic, "Dynamic");
  world.SetLayerName(Grounded, "Grounded");
  world.SetLayerName(Bonus, "Bonus");
  world.SetLayerName(Projectile, "Projectile");
  world.SetLayerName(ProjectileTrigger, "ProjectileTrigger");
  world.SetLayerName(Ground, "Ground");
  world.SetLayerName(HitWall, "HitWall");
  world.SetLayerName(BirdBand, "BirdBand");
  for (int layer = 0; layer < engine::PhysicsWorld::kLayerCount; ++layer) {
    world.IgnoreLayerCollision(FakeDynamic, layer);
    world.IgnoreLayerCollision(BirdBand, layer);
    // The hit wall only stands in the projectile's way.
    if (layer != Projectile) world.IgnoreLayerCollision(HitWall, layer);
  }
  world.IgnoreLayerCollision(Projectile, Projectile);
  world.IgnoreLayerCollision(Projectile, ProjectileTrigger);
  world.IgnoreLayerCollision(ProjectileTrigger, ProjectileTrigger);
  world.IgnoreLayerCollision(Static, Static);
  // Debris in the air meets the ground, what lies on it and projectiles:
  // flying out of a blast packed face to face, jammed in its crater or
  // lying under the model's feet, it would jostle for seconds at the cost
  // of thousands of contacts.
  world.IgnoreLayerCollision(Dynamic, Dynamic);
  world.IgnoreLayerCollision(Dynamic, Static);
  world.IgnoreLayerCollision(Grounded, Static);
  world.IgnoreLayerCollision(Ground, Ground);
  world.IgnoreLayerCollision(Bonus, Static);
  world.IgnoreLayerCollision(Bonus, Dynamic);
  world.IgnoreLayerCollision(Bonus, Grounded);
  world.IgnoreLayerCollision(Bonus, Ground);
  world.IgnoreLayerCollision(Bonus, Bonus);
}

uint32_t GameLayers::VoxelMask() const {
  // With the default numbers 8 to 11 the mask is 0xF00.
  return engine::LayerBit(Static) | engine::LayerBit(FakeDynamic) | engine::LayerBit(Dynamic) |
         engine::LayerBit(Grounded);
}

}  // namespace kestrabo
