/*
 * Turns elapsed time into a sine swing applied to whichever wings are set.
 */
#include "game/birds/WingFlap.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/time/Time.h"

namespace kestrabo {

void WingFlap::Update() {
  // Keeping only the fraction of a beat stops the phase growing and losing precision over time.
  phase_ = std::fmod(phase_ + time().deltaTime * beatsPerSecond, 1.0f);
  const float angle = amplitude * std::sin(phase_ * 6.2831853f);
  // Mirror images: both tips rise and fall together.
  if (LeftWing) LeftWing->SetLocalEulerAngles(engine::Vector3(angle, 0.0f, 0.0f));
  if (RightWing) RightWing->SetLocalEulerAngles(engine::Vector3(-angle, 0.0f, 0.0f));
}

}  // namespace kestrabo
