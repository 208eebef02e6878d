#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "game/scene/detail/ProjectileTemplate.h"

namespace engine {
class Runtime;
class Texture;
}  // namespace engine

namespace kestrabo {
struct ModelDatabase;
}

namespace kestrabo::detail {

// The skins the projectile can wear, one per animal, each with its calls
// from the sound bank; without a model for an animal the skin is a plain
// ball of the animal's colour.
std::vector<ProjectileSkin> MakeProjectileSkins(engine::Runtime& runtime, const ModelDatabase* looks, float size);

// A soft ring with a dot: the target marker's face.
std::shared_ptr<engine::Texture> MakeMarkerTexture(engine::Color color);

}  // namespace kestrabo::detail
