/*
 * Each voice sizes a buffer from its duration, then fills it one sample at a time from local
 * oscillator, filter or noise state, so calls share nothing. Sweep and FilteredNoise take their
 * loudness from the caller's envelope, while Bell computes its own and Rumble applies none.
 */
#include "tools/soundgen/detail/Voices.h"

namespace kestrabo::soundgen {

Buffer Sweep(double seconds, double from, double to, int shape, const std::function<double(double)>& env) {
  Buffer out(Samples(seconds));
  Oscillator osc;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Equal times give equal pitch ratios: 200 to 800 Hz passes 400 Hz halfway. Both ends must be
    // nonzero and share a sign.
    double hz = from * std::pow(to / from, t / seconds);
    double v = 0.0;
    switch (shape) {
      case 0:
        v = osc.Sine(hz);
        break;
      case 1:
        v = osc.Triangle(hz);
        break;
      case 2:
        v = osc.Square(hz);
        break;
      default:
        v = osc.Saw(hz);
        break;
    }
    out[i] = static_cast<float>(v * env(t));
  }
  return out;
}

Buffer FilteredNoise(double seconds, uint64_t seed, double q, const std::function<double(double)>& centre,
                     const std::function<double(double)>& env) {
  Buffer out(Samples(seconds));
  Rng rng(seed);
  Biquad bp;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Retuning every 16 samples saves work; i = 0 qualifies, so the filter is set before its first
    // sample.
    if (i % 16 == 0) bp.SetBandPass(centre(t), q);
    out[i] = static_cast<float>(bp.Process(rng.Bipolar()) * env(t));
  }
  return out;
}

Buffer Bell(double hz, double seconds, double ratio, double index, double tau) {
  Buffer out(Samples(seconds));
  double pc = 0.0, pm = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double amp = Pluck(t, 0.0015, tau);
    // Modulation decays 2.5 times faster than tau, so overtones fade before the note.
    double mod = index * std::exp(-t / (tau * 0.4));
    out[i] = static_cast<float>(amp * std::sin(kTwoPi * pc + mod * std::sin(kTwoPi * pm)));
    pc += hz / kRate;
    pm += hz * ratio / kRate;
    pc -= std::floor(pc);
    pm -= std::floor(pm);
  }
  return out;
}

Buffer Rumble(double seconds, uint64_t seed, double cutoff) {
  Buffer out(Samples(seconds));
  Rng rng(seed);
  double brown = 0.0;
  Biquad lp;
  lp.SetLowPass(cutoff, 0.9);
  for (float& x : out) {
    // The 0.995 leak stops the sum drifting without limit: steady input settles at 0.1 / 0.005 =
    // 20 times its value.
    brown = brown * 0.995 + rng.Bipolar() * 0.1;
    x = static_cast<float>(lp.Process(brown));
  }
  return out;
}

}  // namespace kestrabo::soundgen
