#pragma once
#include <functional>

#include "tools/soundgen/detail/Dsp.h"

// Building blocks for the effects: pitched blips, filtered noise, bells.
namespace kestrabo::soundgen {

// A tone whose pitch moves from `from` to `to` Hz along an exponential
// curve, shaped by `env(t)`. Shapes: 0 sine, 1 triangle, 2 square, 3 saw.
Buffer Sweep(double seconds, double from, double to, int shape, const std::function<double(double)>& env);

// White noise through a band-pass whose centre follows `centre(t)`.
Buffer FilteredNoise(double seconds, uint64_t seed, double q, const std::function<double(double)>& centre,
                     const std::function<double(double)>& env);

// A struck metal bar (two-operator FM): bright at the strike, mellow after.
Buffer Bell(double hz, double seconds, double ratio = 3.5, double index = 2.2, double tau = 0.35);

// Noise integrated into a deep rumble.
Buffer Rumble(double seconds, uint64_t seed, double cutoff);

}  // namespace kestrabo::soundgen
