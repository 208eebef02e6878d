/*
 * Renders single notes to sample buffers. RenderNote picks a recipe by instrument; each one fills
 * a buffer of its own length, either sample by sample with oscillators and filters or through
 * local helpers for a plucked string, a sum of decaying sines and filtered noise. A last shared
 * step scales the result by velocity. Random parts start from the caller's seed, so a note can be
 * repeated exactly.
 */
#include "tools/soundgen/Instruments.h"

#include "tools/soundgen/detail/Voices.h"

namespace kestrabo::soundgen {

namespace {

// A noise burst circulates in a delay line about one period long and loses a little on each trip,
// which sounds as a ringing string. hz must be above zero because it divides kRate: 440 Hz gives a
// period of 100.2, so n is 100 and the line holds 101 samples.
Buffer KarplusStrong(double hz, double hold, double velocity, uint64_t seed) {
  const double seconds = hold + 0.6;
  Buffer out(Samples(seconds));
  const double period = kRate / hz;
  const size_t n = std::max<size_t>(2, static_cast<size_t>(period));
  const double frac = period - static_cast<double>(n);
  std::vector<double> line(n + 1);
  Rng rng(seed);
  OnePoleLowPass soften;
  // Velocity sets only the brightness of the burst here, from 1500 Hz at 0 to 6500 Hz at 1.
  soften.Set(1500.0 + 5000.0 * velocity);
  for (double& x : line) x = soften.Process(rng.Bipolar());
  // The softened burst is quieter than the raw noise; bring it back to full
  // scale so a pluck sits as loud as the other instruments.
  double loudest = 1e-9;
  for (double x : line) loudest = std::max(loudest, std::fabs(x));
  for (double& x : line) x /= loudest;
  size_t pos = 0;
  double last = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const size_t next = (pos + 1) % line.size();
    // Averaging two neighbours is the string's loss; after the note is let
    // go the string is damped much faster.
    double decay = t < hold ? 0.999 : 0.97;
    double y = line[pos] * (1.0 - frac * 0.5) + line[next] * (frac * 0.5);
    // A lopsided average keeps the tone bright for longer than the plain
    // two-point one, so plucked tunes carry.
    double v = decay * (0.7 * y + 0.3 * last);
    last = y;
    // This value is heard again one trip later, so decay counts per trip and high notes die
    // sooner: 440 Hz makes about 437 trips a second.
    line[pos] = v;
    pos = next;
    // The string's energy spreads over its harmonics and fades fast; this
    // gain puts its body level with the other instruments'.
    out[i] = static_cast<float>(3.0 * y * std::min(1.0, t / 0.002));
  }
  return out;
}

// The first partial fades with tau, later ones with partialTau divided by their index: with
// partialTau 0.05 the third has a time constant of 0.025 s.
Buffer Partials(double hz, double seconds, std::initializer_list<std::pair<double, double>> ratioGain, double tau,
                double partialTau) {
  Buffer out(Samples(seconds));
  std::vector<double> phases(ratioGain.size(), 0.0);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0.0;
    size_t k = 0;
    for (const auto& [ratio, gain] : ratioGain) {
      double f = hz * ratio;
      // Partials from 19845 Hz up are silenced to avoid aliasing; k still advances for them, so it
      // stays matched to the list.
      if (f < kRate * 0.45) v += gain * std::sin(kTwoPi * phases[k]) * std::exp(-t / (k == 0 ? tau : partialTau / k));
      phases[k] += f / kRate;
      phases[k] -= std::floor(phases[k]);
      ++k;
    }
    out[i] = static_cast<float>(v * std::min(1.0, t / 0.002));
  }
  return out;
}

// The envelope comes after both filters, so they run on steady noise. The same seed gives the same
// noise, so layered bursts need different seeds.
Buffer Noise(double seconds, uint64_t seed, double highPass, double lowPass, double tau) {
  Buffer out(Samples(seconds));
  Rng rng(seed);
  Biquad hp, lp;
  hp.SetHighPass(highPass, 0.707);
  lp.SetLowPass(lowPass, 0.707);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    out[i] = static_cast<float>(lp.Process(hp.Process(rng.Bipolar())) * Pluck(t, 0.0008, tau));
  }
  return out;
}

}  // namespace

// Drums have fixed lengths and ignore hz and hold; the string and the marimba divide by hz, so it
// must be above zero there. Recipes using Adsr allow slightly more than hold plus release, such as
// 0.12 s for the lead's 0.1 s release, so the envelope reaches zero before the buffer ends.
Buffer RenderNote(Instrument instrument, double hz, double hold, double velocity, uint64_t seed) {
  Buffer out;
  switch (instrument) {
    case Instrument::kPluck:
      out = KarplusStrong(hz, hold, velocity, seed);
      break;

    case Instrument::kMarimba: {
      out = Partials(hz, hold + 0.5, {{1.0, 1.0}, {3.93, 0.25}, {9.2, 0.08}}, 0.22 + 60.0 / hz, 0.05);
      break;
    }

    case Instrument::kGlock: {
      out = Bell(hz, hold + 0.9, 3.5, 1.1, 0.45);
      MixInto(out, Partials(hz * 2.0, hold + 0.6, {{1.0, 1.0}}, 0.3, 0.1), 0, 0.25);
      break;
    }

    case Instrument::kEPiano: {
      out.resize(Samples(hold + 0.5));
      double pc = 0.0, pm = 0.0, pt = 0.0;
      for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double env = Pluck(t, 0.003, 1.1) * (t < hold ? 1.0 : std::exp(-(t - hold) / 0.12));
        // Modulating at the note's own frequency keeps the overtones harmonic. At full velocity
        // the depth sinks from 1.5 towards 0.2, a bright strike with a mellow tail.
        double index = 0.2 + 1.3 * std::exp(-t / 0.35) * velocity;
        double tine = 0.15 * std::exp(-t / 0.04) * std::sin(kTwoPi * pt);
        out[i] = static_cast<float>(env * (std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm)) + tine));
        pc += hz / kRate;
        pm += hz / kRate;
        pt += hz * 14.0 / kRate;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
        pt -= std::floor(pt);
      }
      break;
    }

    case Instrument::kSquareLead: {
      out.resize(Samples(hold + 0.12));
      Oscillator a, b;
      Biquad lp;
      lp.SetLowPass(2200.0 + 1800.0 * velocity, 0.8);
      for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Vibrato enters at 0.18 s and is full at 0.38 s, so short notes hold a steady pitch.
        double vib = 1.0 + 0.006 * std::sin(kTwoPi * 5.5 * t) * SmoothStep((t - 0.18) / 0.2);
        double v = 0.65 * a.Square(hz * vib, 0.35) + 0.35 * b.Triangle(hz * vib);
        out[i] = static_cast<float>(lp.Process(v) * Adsr(t, 0.01, 0.12, 0.7, 0.1, hold));
      }
      break;
    }

    case Instrument::kFlute: {
      out.resize(Samples(hold + 0.15));
      Oscillator a;
      Rng rng(seed);
      Biquad breath;
      breath.SetBandPass(hz * 2.0, 2.0);
      for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double vib = 1.0 + 0.008 * std::sin(kTwoPi * 5.0 * t) * SmoothStep((t - 0.15) / 0.25);
        double ph = a.phase;
        a.Advance(hz * vib);
        // The three harmonics share one phase, read before the advance, so vibrato cannot pull
        // them apart.
        double v = std::sin(kTwoPi * ph) + 0.22 * std::sin(2 * kTwoPi * ph) + 0.08 * std::sin(3 * kTwoPi * ph);
        v += 0.25 * breath.Process(rng.Bipolar()) * (0.4 + 0.6 * std::exp(-t / 0.08));
        out[i] = static_cast<float>(v * Adsr(t, 0.05, 0.1, 0.85, 0.13, hold));
      }
      break;
    }

    case Instrument::kSynthBass: {
      out.resize(Samples(hold + 0.08));
      Oscillator a, b;
      Biquad lp;
      for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Refreshing the cutoff every 16 samples saves trigonometry. The refresh at i = 0 matters
        // too, since a new Biquad passes its input unchanged.
        if (i % 16 == 0) lp.SetLowPass(220.0 + 1400.0 * velocity * std::exp(-t / 0.09), 1.2);
        double v = 0.6 * a.Saw(hz) + 0.5 * b.Square(hz * 0.5);
        out[i] = static_cast<float>(lp.Process(v) * Adsr(t, 0.004, 0.15, 0.65, 0.06, hold));
      }
      break;
    }

    case Instrument::kRoundBass: {
      out.resize(Samples(hold + 0.1));
      Oscillator a, b;
      for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = a.Sine(hz) + 0.3 * b.Triangle(hz * 2.0) * std::exp(-t / 0.15);
        out[i] = static_cast<float>(v * Adsr(t, 0.006, 0.25, 0.7, 0.08, hold));
      }
      break;
    }

    case Instrument::kPad: {
      out.resize(Samples(hold + 0.7));
      Oscillator o[3];
      Biquad lp;
      lp.SetLowPass(1300.0, 0.7);
      // The detuned copies beat slowly: at 220 Hz the outer two lie 1.76 Hz apart.
      const double detune[3] = {0.996, 1.0, 1.004};
      for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (int k = 0; k < 3; ++k) v += o[k].Saw(hz * detune[k]);
        out[i] = static_cast<float>(lp.Process(v / 3.0) * Adsr(t, 0.35, 0.5, 0.8, 0.65, hold));
      }
      break;
    }

    case Instrument::kKick: {
      // The pitch falls fastest at the start, like a struck skin.
      out.resize(Samples(0.35));
      Oscillator o;
      for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] = static_cast<float>(o.Sine(48.0 + 110.0 * std::exp(-t / 0.025)) * Pluck(t, 0.001, 0.14));
      }
      MixInto(out, Noise(0.01, seed, 2000, 9000, 0.002), 0, 0.3);
      break;
    }

    case Instrument::kSnare: {
      out = Noise(0.25, seed, 900, 9000, 0.055);
      MixInto(out, Sweep(0.12, 200.0, 170.0, 1, [](double t) { return Pluck(t, 0.001, 0.035); }), 0, 0.6);
      break;
    }

    case Instrument::kHiHat:
      out = Noise(0.08, seed, 7000, 16000, 0.018);
      break;
    case Instrument::kOpenHat:
      out = Noise(0.3, seed, 6500, 16000, 0.11);
      break;

    case Instrument::kClap: {
      // MixInto grows the empty buffer as bursts land at 0, 11 and 22 ms, followed by a longer
      // tail at 33 ms.
      for (int k = 0; k < 3; ++k) MixInto(out, Noise(0.02, seed + k, 900, 5000, 0.004), Samples(0.011 * k), 0.8);
      MixInto(out, Noise(0.2, seed + 7, 900, 5000, 0.06), Samples(0.033), 0.8);
      break;
    }

    case Instrument::kShaker: {
      out = Noise(0.07, seed, 5000, 14000, 0.03);
      // A 15 ms rise on top of the noise's 0.8 ms attack turns a hit into a swish.
      for (size_t i = 0; i < out.size() && i < Samples(0.015); ++i) out[i] *= static_cast<float>(i / (0.015 * kRate));
      break;
    }

    case Instrument::kCowbell: {
      out = Partials(560.0, 0.3, {{1.0, 1.0}, {1.48, 0.8}}, 0.09, 0.06);
      break;
    }
  }
  // The level is set here for every instrument; inside the cases velocity changes only the
  // brightness.
  for (float& x : out) x = static_cast<float>(x * velocity);
  return out;
}

}  // namespace kestrabo::soundgen
