#pragma once
#include "engine/math/MathTypes.h"
#include "engine/random/Random.h"

namespace kestrabo {

// What makes the person bot play like a person: how far its pull misses
// the point it wants, how long it looks between shots, how often it turns
// the animal and how often it takes a gun without looking at its counter.
// Every draw comes from the generator it is given, so a seed fixes them.
struct PersonHabits {
  float missPixels = 3.0f;           // a short pull misses by up to this many pixels
  float missPerPulledPixel = 0.03f;  // and by this much more for every pixel pulled
  float pauseMinSeconds = 0.3f;      // between shots
  float pauseMaxSeconds = 1.0f;
  float swipeChance = 0.2f;            // before a shot, the chance to turn the animal first
  float swipeAfterShotChance = 0.15f;  // right after a shot, while it is in the air
  float emptyGunChance = 0.1f;         // of a gun change, the chance to take an empty gun
  float swipeMinPixels = 70.0f;        // how far a swipe goes sideways
  float swipeMaxPixels = 260.0f;

  // Where the finger ends up when it wants `wanted`, pulled from `anchor`.
  engine::Vector2 Miss(engine::Random& random, const engine::Vector2& anchor, const engine::Vector2& wanted) const;
  // Frames of the pause before the next shot, at 60 a second.
  int PauseFrames(engine::Random& random) const;
  // A swipe: signed sideways pixels.
  float SwipePixels(engine::Random& random) const;
};

}  // namespace kestrabo
