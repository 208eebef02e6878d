#pragma once
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace kestrabo {

class ParticleToTarget;

struct FlyingCoinsLook {
  engine::Color color{1.0f, 0.82f, 0.2f, 1.0f};
  int coins = 14;
  float size = 64.0f;  // canvas units
};

// The game's one coin flight: coins spring out of the object's place and
// are pulled into `target` (or just spread and fade without one), on real
// time, since the shop and the panels may hold the game still. `root` is
// an interface object; the effect removes it once played.
ParticleToTarget& MakeFlyingCoins(engine::SceneObject& root, engine::Transform* target,
                                  const FlyingCoinsLook& look = {});
engine::Template FlyingCoinsTemplate(engine::Transform* target, const FlyingCoinsLook& look = {});
// A flight from the world point `from` (an element's centre) on `layer`.
ParticleToTarget& LaunchFlyingCoins(engine::Transform& layer, const engine::Vector3& from, engine::Transform* target,
                                    const FlyingCoinsLook& look = {});

// The confetti of a won level over the whole interface: five pieces, two
// poppers at the bottom corners, two bursts at the sides and a shower from
// the top, going off one after another, each with its bang.
engine::Template ConfettiTemplate();

}  // namespace kestrabo
