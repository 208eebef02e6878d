/*
 * Turns the configured ranges into random misses, pauses and swipes, all drawn from the caller's
 * generator, so adding or reordering a draw shifts what a seeded run does after it.
 */
#include "game/autoplay/PersonHabits.h"

#include <cmath>

namespace kestrabo {

engine::Vector2 PersonHabits::Miss(engine::Random& random, const engine::Vector2& anchor,
                                   const engine::Vector2& wanted) const {
  const float pulled = glm::length(wanted - anchor);
  // At the defaults a pull of 100 pixels misses by up to 3 + 0.03 * 100 = 6 pixels.
  const float reach = missPixels + missPerPulledPixel * pulled;
  // Uniform over the disc: a person misses in any direction, rarely by the most.
  const float r = reach * std::sqrt(random.value());
  const float a = random.Range(0.0f, 6.2831853f);
  return wanted + engine::Vector2(std::cos(a), std::sin(a)) * r;
}

int PersonHabits::PauseFrames(engine::Random& random) const {
  return static_cast<int>(std::lround(random.Range(pauseMinSeconds, pauseMaxSeconds) * 60.0f));
}

float PersonHabits::SwipePixels(engine::Random& random) const {
  const float d = random.Range(swipeMinPixels, swipeMaxPixels);
  return random.value() < 0.5f ? -d : d;
}

}  // namespace kestrabo
