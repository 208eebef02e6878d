#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "game/audio/SoundFX.h"
#include "game/common/AnimalType.h"

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace kestrabo {
struct VoxModel;
}

namespace kestrabo::detail {

// One skin the projectile can wear: its model and its own calls.
struct ProjectileSkin {
  AnimalType animal = AnimalType::Cow;
  std::shared_ptr<engine::Mesh> mesh;
  std::shared_ptr<engine::Material> material;
  SoundFX IdleSound, ShootSound, HitSound;
};

struct ProjectileTemplateOptions {
  float radius = 0.15f;        // the solid sphere, world units
  float triggerRadius = 0.3f;  // the grenade's trigger sphere
  float mass = 1.0f;           // 1: the launch impulse is the planned velocity
  float drag = 0.0f;
  std::string projectileLayer = "Projectile";
  std::string triggerLayer = "ProjectileTrigger";
  std::string staticLayer = "Static";
  uint32_t voxelLayerMask = 0;  // voxel layers only
  std::vector<ProjectileSkin> skins;
  engine::Template hitEffect;
};

// The projectile: a kinematic body with the controller, a solid sphere and
// a trigger sphere on children of their own (the grenade shrinks one and
// switches each off separately), and the visible part holding every skin.
engine::Template MakeProjectileTemplate(ProjectileTemplateOptions options);

// A skin's mesh from its voxel model, scaled so its largest side is `size`
// and centred on the origin, facing +z (the way it flies).
std::shared_ptr<engine::Mesh> MakeSkinMesh(const VoxModel& model, float size);

// A burst of sparks and dust that removes itself.
engine::Template MakeHitEffectTemplate(engine::Color color = {1.0f, 0.9f, 0.6f, 1.0f});

}  // namespace kestrabo::detail
