#pragma once
#include "engine/math/MathTypes.h"
#include "game/common/ProjectileType.h"
#include "game/config/UiConfig.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace kestrabo {
class UIButtonWithPrice;
class UIPowerUpShower;
}  // namespace kestrabo

namespace kestrabo::detail {

// A gun button with every part the button shows: the gun's picture, the
// selection frame, the remaining-time mask and fill, the shot counter, the
// out-of-shots mark and the lock. Placed by its pivot (the bottom-right
// corner) at `position` from the bottom-right of the parent.
// `pop` is the punch of the gun's picture when a shot is bought or spent.
UIPowerUpShower& BuildGunButton(engine::Scene& scene, engine::Transform& parent, ProjectileType kind,
                                engine::Vector2 position, float size = 150.0f,
                                const TweenConfig& pop = UiAnimations{}.buyNew);

// The buy-one-more-shot button with its price, placed like a gun button
// from the bottom-left of the parent; `press` is its press animation.
UIButtonWithPrice& BuildBuyAmmoButton(engine::Scene& scene, engine::Transform& parent, engine::Vector2 position,
                                      const TweenConfig& press = UiAnimations{}.buttonPress);

// The icon of a gun kind's picture.
const char* GunIcon(ProjectileType kind);

}  // namespace kestrabo::detail
