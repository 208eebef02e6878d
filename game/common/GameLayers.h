#pragma once
#include <cstdint>

namespace engine {
class PhysicsWorld;
}

namespace kestrabo {

// The physics layers of the game scene and who meets whom. Standing voxels
// and projectiles meet (a grenade in the air switches that pair itself);
// projectiles never meet each other, so the pellets of a burst leave
// together; fake-motion voxels have no colliders and meet nothing; debris
// in full physics meets the ground and the debris lying there, not the
// standing model; birds meet projectiles only; the birds' band meets
// nothing, only the aim ray sees it.
struct GameLayers {
  int Static = 8;
  int FakeDynamic = 9;
  int Dynamic = 10;
  int Grounded = 11;
  int Bonus = 12;
  int Projectile = 13;
  int ProjectileTrigger = 14;
  int Ground = 15;
  int HitWall = 16;
  int BirdBand = 17;  // where the aim meets the sky: the depth birds fly at

  // Names the layers and sets the collision matrix.
  void Apply(engine::PhysicsWorld& world) const;
  uint32_t VoxelMask() const;  // every layer a voxel can be on
};

}  // namespace kestrabo
