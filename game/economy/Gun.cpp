/*
 * Base behaviour of a gun without a display: it holds its counter and settings, and the display
 * hooks do nothing.
 */
#include "game/economy/Gun.h"

#include <utility>

#include "game/economy/ProjCounter.h"
#include "game/economy/ProjSets.h"

namespace kestrabo {

Gun::Gun() : projCounter(std::make_shared<ProjCounter>()) {}
Gun::~Gun() = default;

// Both pointers are replaced outright, so a null argument leaves the gun without that object.
void Gun::Initialize(std::shared_ptr<ProjCounter> _projCounter, std::shared_ptr<ProjSets> _SettingsCounter) {
  projCounter = std::move(_projCounter);
  Settings = std::move(_SettingsCounter);
}

void Gun::UpdateProjectile(Gun*) {}

void Gun::SetTimeFill(float) {}

engine::Routine Gun::TestExclamation() {
  co_return;
}

engine::Routine Gun::BuyNewAnimation() {
  co_return;
}

}  // namespace kestrabo
