#pragma once
#include "engine/math/Color.h"

namespace engine {
class RectTransform;
class Scene;
}  // namespace engine

namespace kestrabo {

class UIMoneyDisplay;

// A coin display (a coin in `coinGold` and the amount) filling `place`; the
// HUD, the shop and the reward panels each have one.
UIMoneyDisplay& BuildMoneyDisplay(engine::Scene& scene, engine::RectTransform& place, engine::Color coinGold);

}  // namespace kestrabo
