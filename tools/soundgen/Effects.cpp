/*
 * Synthesises the game's effect clips from code alone: each pool function mixes short layers, such
 * as swept tones, filtered noise and bells, into one Buffer and passes it through FinishEffect
 * before returning it. The variant number picks pitches, lengths or noise seeds, so the clips of a
 * pool differ from each other, while the fixed seeds keep them the same from run to run. The
 * Recipes table ties each name to its function and number of variants, and MakeEffectPool looks a
 * name up there and renders its clips. The helpers at the top supply the envelopes, filters and
 * delayed mixing the pools share.
 */
#include "tools/soundgen/Effects.h"

#include <map>

#include "tools/soundgen/detail/Mastering.h"
#include "tools/soundgen/detail/Voices.h"

namespace kestrabo::soundgen {

namespace {

using Env = std::function<double(double)>;

Env Hit(double attack, double tau) {
  return [=](double t) { return Pluck(t, attack, tau); };
}
// A smooth rise and fall over `seconds`, peaking at `peakAt` (0..1).
Env Hump(double seconds, double peakAt) {
  return [=](double t) {
    double u = t / seconds;
    // Silence outside 0..1 makes the curve start and end at zero. With peakAt 0.3 it reaches 0.71
    // at u = 0.15 and 1 at 0.3, and is back at 0.71 by u = 0.65.
    if (u <= 0.0 || u >= 1.0) return 0.0;
    return u < peakAt ? std::sin(0.5 * kPi * u / peakAt) : std::cos(0.5 * kPi * (u - peakAt) / (1.0 - peakAt));
  };
}

void Add(Buffer& out, const Buffer& in, double atSeconds, double gain) {
  MixInto(out, in, Samples(atSeconds), gain);
}

// Works on its own copy, and the filter starts afresh for each call, so a layer can be filtered
// before it is mixed without touching the others.
Buffer LowPassed(Buffer b, double hz, double q = 0.707) {
  Biquad f;
  f.SetLowPass(hz, q);
  for (float& x : b) x = static_cast<float>(f.Process(x));
  return b;
}

Buffer HighPassed(Buffer b, double hz) {
  Biquad f;
  f.SetHighPass(hz, 0.707);
  for (float& x : b) x = static_cast<float>(f.Process(x));
  return b;
}

// A brassy note: a saw whose filter opens with the note.
Buffer Brass(double hz, double seconds, double vibrato) {
  Buffer out(Samples(seconds + 0.12));
  Oscillator a, b;
  Biquad lp;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double env = Adsr(t, 0.025, 0.12, 0.75, 0.12, seconds);
    double vib = 1.0 + vibrato * std::sin(kTwoPi * 5.5 * t) * SmoothStep(t / 0.25);
    // New coefficients every 16 samples are enough for a smooth sweep and save work; sample 0 is
    // included, so the filter is set before it first runs. The cutoff follows the envelope from
    // 500 up to 4300 Hz.
    if (i % 16 == 0) lp.SetLowPass(500.0 + 3800.0 * env, 1.1);
    double v = 0.6 * a.Saw(hz * vib) + 0.4 * b.Square(hz * 1.003 * vib, 0.42);
    out[i] = static_cast<float>(lp.Process(v) * env);
  }
  return out;
}

// --- the pools ---------------------------------------------------------

Buffer TapToAim(int v) {
  // The tone rises to 2.1 times its start, 720 to 1512 Hz, while the missed tap below falls, 260
  // to 143 Hz, so the direction alone tells the two apart.
  const double base[] = {720.0, 820.0, 650.0};
  Buffer out = Sweep(0.08, base[v], base[v] * 2.1, 0, Hit(0.002, 0.016));
  Add(out,
      HighPassed(FilteredNoise(
                     0.006, 11 + v, 0.8, [](double) { return 5000.0; }, Hit(0.0005, 0.0015)),
                 3000),
      0, 0.35);
  FinishEffect(out, 0.55, 0.01);
  return out;
}

Buffer TapToAimMissed(int v) {
  const double base[] = {260.0, 230.0, 290.0};
  Buffer out = LowPassed(Sweep(0.14, base[v], base[v] * 0.55, 1, Hit(0.003, 0.04)), 1200);
  Add(out,
      LowPassed(FilteredNoise(
                    0.07, 21 + v, 0.7, [](double) { return 500.0; }, Hit(0.002, 0.02)),
                900),
      0, 0.5);
  FinishEffect(out, 0.5);
  return out;
}

Buffer BallFalling(int v) {
  const double len[] = {0.38, 0.46, 0.42};
  const double top[] = {2600.0, 2100.0, 3000.0};
  // The noise band's centre follows 0.9 of a half sine: in variant 0 it climbs from 500 Hz to 2600
  // at 0.21 s and is back near 1150 at the end. The loudness peaks earlier, at 0.3 of the length.
  double L = len[v], T = top[v];
  // The band lifts as the ball leaves the sling, then falls away with it.
  Buffer out = FilteredNoise(
      L, 31 + v, 1.3, [L, T](double t) { return 500.0 + (T - 500.0) * std::sin(kPi * std::min(1.0, t / L * 0.9)); },
      Hump(L, 0.3));
  // The band's twang.
  Buffer twang = Sweep(0.12, 150.0 + 20 * v, 95.0, 1, Hit(0.002, 0.035));
  Add(out, LowPassed(twang, 1500), 0, 0.9);
  FinishEffect(out, 0.7, 0.04);
  return out;
}

Buffer BallHittingWall(int v) {
  const double pitch[] = {115.0, 100.0, 130.0};
  Buffer out = Sweep(0.3, pitch[v], 42.0, 0, Hit(0.001, 0.07));
  Add(out,
      LowPassed(FilteredNoise(
                    0.08, 41 + v, 0.6, [](double) { return 700.0; }, Hit(0.0005, 0.018)),
                1500),
      0, 0.8);
  Add(out,
      FilteredNoise(
          0.06, 44 + v, 6.0, [v](double) { return 380.0 + 40 * v; }, Hit(0.0005, 0.025)),
      0, 1.2);
  // Clipping the finished mix rather than the layers squashes thump, thud and knock into one blow.
  SoftClip(out, 1.5);
  FinishEffect(out, 0.8, 0.05);
  return out;
}

Buffer BreakingSound(int v) {
  Rng rng(51 + v);
  double len = 0.55 + 0.08 * v;
  Buffer out = LowPassed(Sweep(0.25, 95.0, 40.0, 0, Hit(0.001, 0.06)), 400);
  for (float& x : out) x *= 0.8f;
  // Blocks cracking apart: short resonant grains, thick at first, then sparse.
  int grains = 34 + rng.Int(0, 10);
  for (int g = 0; g < grains; ++g) {
    double u = rng.Uniform();
    // Squaring u crowds the grains toward the start: about half of them begin within the first
    // 0.095 s of 0.38. The same u lowers amp, so the late ones also tend to be quieter.
    double at = 0.38 * u * u;
    double hz = rng.Range(700.0, 4200.0);
    double amp = (1.0 - u * 0.7) * rng.Range(0.4, 1.0);
    // Draws in a fixed order: the order of a call's arguments is the compiler's choice.
    const uint64_t seed = rng.Next();
    const double q = rng.Range(3.0, 9.0);
    const double ring = rng.Range(0.003, 0.01);
    Buffer grain = FilteredNoise(
        0.03, seed, q, [hz](double) { return hz; }, Hit(0.0004, ring));
    Add(out, grain, at, amp * 1.6);
    if (rng.Chance(0.3)) Add(out, Sweep(0.04, hz * 0.6, hz * 0.55, 0, Hit(0.0005, 0.008)), at, amp * 0.4);
  }
  // The draws decide where the last grain ends, so the length is set here: 0.55, 0.63 or 0.71 s by
  // variant.
  out.resize(Samples(len), 0.0f);
  FinishEffect(out, 0.75, 0.08);
  return out;
}

Buffer ItemBuying(int v) {
  Buffer out;
  if (v == 0) {
    // The classic two-step coin: B5 then E6.
    Add(out,
        LowPassed(Sweep(0.08, 987.8, 987.8, 2, [](double t) { return Adsr(t, 0.002, 0.02, 0.8, 0.01, 0.07); }), 6000),
        0, 0.35);
    Add(out, LowPassed(Sweep(0.4, 1318.5, 1318.5, 2, Hit(0.002, 0.12)), 6000), 0.075, 0.35);
    Add(out, Bell(2637.0, 0.4, 1.4, 1.0, 0.12), 0.075, 0.2);
  } else if (v == 1) {
    // A till: a metallic clunk, then a bright chord.
    Add(out,
        FilteredNoise(
            0.05, 61, 4.0, [](double) { return 2800.0; }, Hit(0.0005, 0.012)),
        0, 0.8);
    for (double hz : {1318.5, 1661.2, 1975.5}) Add(out, Bell(hz, 0.5, 3.5, 1.8, 0.18), 0.05, 0.35);
  } else {
    // Three quick rising coins.
    double at = 0.0;
    for (double hz : {1568.0, 2093.0, 2637.0}) {
      Add(out, Bell(hz, 0.3, 1.4, 1.2, 0.08), at, 0.45);
      at += 0.06;
    }
  }
  out = WithReverb(out, 0.15, 0.15, 0.6);
  FinishEffect(out, 0.7, 0.06);
  return out;
}

// Variant 1 has no rocket: two bursts, at 0 and 0.45 s. Otherwise the whistle comes first and a
// single burst follows when it ends, at 0.55 s.
Buffer Fireworks(int v) {
  Rng rng(71 + v);
  Buffer out;
  double boom = 0.0;
  if (v != 1) {
    // The rocket's whistle.
    Buffer whistle(Samples(0.55));
    Oscillator osc;
    for (size_t i = 0; i < whistle.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double hz = 900.0 + 1100.0 * (t / 0.55) + 30.0 * std::sin(kTwoPi * 11.0 * t);
      whistle[i] = static_cast<float>(osc.Sine(hz) * Hump(0.55, 0.7)(t) * 0.25);
    }
    Add(out, whistle, 0, 1.0);
    boom = 0.55;
  }
  for (int burst = 0; burst < (v == 1 ? 2 : 1); ++burst) {
    double at = boom + burst * 0.45;
    const uint64_t seed = rng.Next();
    Add(out,
        LowPassed(FilteredNoise(
                      0.6, seed, 0.5, [](double) { return 250.0; }, Hit(0.001, 0.15)),
                  500),
        at, 2.5);
    Add(out, Sweep(0.5, 80.0, 38.0, 0, Hit(0.001, 0.18)), at, 0.7);
    // Sparks crackling as they fall.
    for (int s = 0; s < 70; ++s) {
      const double u = rng.Uniform();
      // The square root sends most sparks late, about a quarter of them in the first half second
      // and the rest in the next, while 1.2 - u fades them from 1.2 to 0.2.
      const double when = at + 0.1 + 1.0 * std::sqrt(u);
      const uint64_t spark = rng.Next();
      const double loud = rng.Range(0.3, 1.0);
      Add(out,
          HighPassed(FilteredNoise(
                         0.004, spark, 1.0, [](double) { return 6000.0; }, Hit(0.0002, 0.001)),
                     2500),
          when, loud * (1.2 - u));
    }
  }
  out = WithReverb(out, 0.35, 0.3, 0.82);
  out.resize(std::min(out.size(), Samples(1.95)));
  FinishEffect(out, 0.75, 0.2);
  return out;
}

Buffer IconClicking(int v) {
  const double hz[] = {1900.0, 2200.0, 1700.0};
  Buffer out = Sweep(0.06, hz[v], hz[v] * 0.7, 0, Hit(0.0005, 0.006));
  Add(out, Sweep(0.05, 420.0, 380.0, 0, Hit(0.0005, 0.008)), 0, 0.5);
  Add(out,
      HighPassed(FilteredNoise(
                     0.004, 81 + v, 1.0, [](double) { return 7000.0; }, Hit(0.0001, 0.0008)),
                 3000),
      0, 0.6);
  FinishEffect(out, 0.5, 0.01);
  return out;
}

Buffer MovingPanelSOund(int v) {
  const double len[] = {0.34, 0.4, 0.3};
  double L = len[v];
  bool up = v != 1;
  Buffer out = FilteredNoise(
      L, 91 + v, 0.9,
      [L, up](double t) {
        double u = t / L;
        // A power curve covers equal musical intervals in equal times: 300, 900, 2700 Hz at the
        // start, middle and end, and the reverse on the way down.
        return up ? 300.0 * std::pow(9.0, u) : 2700.0 * std::pow(1.0 / 9.0, u);
      },
      Hump(L, up ? 0.6 : 0.35));
  Add(out,
      HighPassed(FilteredNoise(
                     L, 95 + v, 0.7, [](double) { return 6000.0; }, Hump(L, 0.5)),
                 4000),
      0, 0.25);
  FinishEffect(out, 0.6, 0.04);
  return out;
}

Buffer WinningSound(int v) {
  // Rising arpeggio into a held major chord, with a glockenspiel on top.
  const double root = v == 0 ? 72.0 : (v == 1 ? 74.0 : 69.0);
  const double steps[] = {0, 4, 7};
  Buffer out;
  double at = 0.0;
  for (double s : steps) {
    Add(out, Brass(MidiToHz(root + s), 0.1, 0.0), at, 0.3);
    at += 0.11;
  }
  for (double s : {0.0, 4.0, 7.0, 12.0}) Add(out, Brass(MidiToHz(root + s), 0.85, 0.006), at, s == 12.0 ? 0.3 : 0.18);
  // Three chord notes two octaves up, then the first again with 12 more, so the bells climb 0, 4,
  // 7, 12 while the chord sounds.
  for (int i = 0; i < 4; ++i)
    Add(out, Bell(MidiToHz(root + 24 + steps[i % 3] + (i == 3 ? 12 : 0)), 0.6, 3.5, 1.4, 0.2), at + 0.07 * i, 0.2);
  out = WithReverb(out, 0.25, 0.35, 0.8);
  FinishEffect(out, 0.8, 0.25);
  return out;
}

Buffer LoosingSound(int v) {
  // A muted trombone sighing down: wah, wah, wah, waaah.
  const double start = v == 0 ? 67.0 : 65.0;
  Buffer out;
  double at = 0.0;
  for (int n = 0; n < 4; ++n) {
    double len = n == 3 ? 0.7 : 0.26;
    double hz = MidiToHz(start - n);
    Buffer note(Samples(len + 0.1));
    Oscillator osc;
    Biquad wah;
    for (size_t i = 0; i < note.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      double env = Adsr(t, 0.03, 0.05, 0.85, 0.1, len);
      double vib = n == 3 ? 1.0 + 0.012 * std::sin(kTwoPi * 5.0 * t) * SmoothStep(t / 0.2) : 1.0;
      // Opens the filter from 350 to 1750 Hz and closes it again within each note, which makes the
      // wah. The clamp holds it closed through the 0.1 s tail; without it the sine would turn
      // negative and drag the cutoff below zero.
      double open = std::sin(kPi * Clamp(t / len, 0.0, 1.0));
      if (i % 16 == 0) wah.SetLowPass(350.0 + 1400.0 * open, 2.5);
      note[i] = static_cast<float>(wah.Process(osc.Saw(hz * vib)) * env);
    }
    Add(out, note, at, 0.5);
    at += 0.3;
  }
  out = WithReverb(out, 0.15, 0.2, 0.7);
  FinishEffect(out, 0.7, 0.2);
  return out;
}

Buffer RumblingSound(int v) {
  // Played again every tenth of a second while parts fall, so each clip
  // swells and fades smoothly and the overlaps blend into one rumble.
  double len = 0.5 + 0.05 * v;
  Buffer out = Rumble(len, 111 + v, 160.0 + 30 * v);
  Rng rng(115 + v);
  Oscillator sub;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The hump covers noise and sub tone together, so both fade to nothing at the ends and the
    // overlapping clips join without clicks.
    out[i] = static_cast<float>((out[i] * 3.0 + 0.25 * sub.Sine(42.0 + 4 * v)) * Hump(len, 0.4)(t));
  }
  for (int k = 0; k < 6; ++k) {
    const uint64_t seed = rng.Next();
    // A knock starts at len - 0.1 at the latest and lasts 0.05 s, so none runs past the end of the
    // clip.
    const double at = rng.Range(0.05, len - 0.1);
    Add(out,
        LowPassed(FilteredNoise(
                      0.05, seed, 2.0, [](double) { return 300.0; }, Hit(0.002, 0.015)),
                  800),
        at, 0.4);
  }
  FinishEffect(out, 0.7, 0.1);
  return out;
}

Buffer BuyIngAmmo(int v) {
  // Loading a magazine: clack, then the slide.
  const double gap[] = {0.14, 0.12, 0.17};
  auto clack = [](double hz, uint64_t seed) {
    Buffer c = FilteredNoise(
        0.05, seed, 4.0, [hz](double) { return hz; }, Hit(0.0003, 0.007));
    Add(c, Bell(hz * 1.3, 0.06, 1.41, 0.8, 0.015), 0, 0.35);
    Add(c, Sweep(0.04, 200.0, 150.0, 0, Hit(0.0005, 0.012)), 0, 0.5);
    return c;
  };
  Buffer out = clack(2500.0 + 150 * v, 121 + v);
  Add(out, clack(1700.0 + 100 * v, 124 + v), gap[v], 0.9);
  out.resize(Samples(gap[v] + 0.16), 0.0f);
  FinishEffect(out, 0.7, 0.03);
  return out;
}

Buffer NoAmmo(int v) {
  Buffer out;
  auto buzz = [](double seconds, double from, double to) {
    Buffer b(Samples(seconds));
    Oscillator a, c;
    Biquad lp;
    lp.SetLowPass(1700.0, 0.8);
    for (size_t i = 0; i < b.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      // Slides by a constant ratio: 190 to 120 Hz passes 151 halfway. Equal ends give a steady
      // pitch, as the double buzz of variant 0 needs.
      double hz = from * std::pow(to / from, t / seconds);
      // Ending the held part 0.015 s early leaves just enough room for the release inside the
      // buffer.
      double env = Adsr(t, 0.004, 0.02, 0.85, 0.015, seconds - 0.015);
      // Two squares 5 percent apart beat against each other, 7.5 times a second at 150 Hz, which
      // gives the buzz its roughness.
      b[i] = static_cast<float>(lp.Process(0.5 * a.Square(hz) + 0.5 * c.Square(hz * 1.05)) * env);
    }
    return b;
  };
  if (v == 0) {
    Add(out, buzz(0.11, 150.0, 150.0), 0, 0.5);
    Add(out, buzz(0.11, 150.0, 150.0), 0.16, 0.5);
  } else {
    Add(out, buzz(0.26, 190.0, 120.0), 0, 0.5);
  }
  FinishEffect(out, 0.6, 0.02);
  return out;
}

Buffer GetMoney(int v) {
  // A shower of coins on a pentatonic scale, thinning out as it lands.
  Rng rng(141 + v);
  const double notes[] = {88, 90, 92, 95, 97, 100, 102};
  Buffer out;
  double len = 1.2 + 0.15 * v;
  int coins = 20 + 4 * v;
  for (int c = 0; c < coins; ++c) {
    double u = static_cast<double>(c) / coins;
    // Time grows faster than u, so the coins spread out: half of them fall in about the first 37.5
    // percent of the shower, and the gaps at the end are about three times those at the start.
    double at = len * 0.85 * (u * u * 0.5 + u * 0.5) + rng.Range(0.0, 0.03);
    const double note = notes[rng.Int(0, 6)];
    const double hz = MidiToHz(note - 12 + (rng.Chance(0.3) ? 12 : 0));
    const double ratio = rng.Chance(0.5) ? 1.41 : 3.5;
    const double ring = rng.Range(0.05, 0.11);
    const double loud = rng.Range(0.25, 0.45);
    Add(out, Bell(hz, 0.25, ratio, 1.3, ring), at, loud * (1.1 - u * 0.5));
    if (rng.Chance(0.4)) {
      const uint64_t seed = rng.Next();
      Add(out,
          FilteredNoise(
              0.02, seed, 5.0, [hz](double) { return hz * 2.0; }, Hit(0.0003, 0.004)),
          at, 0.3);
    }
  }
  out = WithReverb(out, 0.2, 0.2, 0.7);
  out.resize(std::min(out.size(), Samples(len + 0.2)));
  FinishEffect(out, 0.75, 0.15);
  return out;
}

Buffer GetStar(int v) {
  const double root = v == 0 ? 88.0 : (v == 1 ? 91.0 : 86.0);
  Buffer out;
  double at = 0.0;
  for (double s : {0.0, 7.0, 12.0, 16.0}) {
    // Root, fifth, octave and the third above it, taken an octave down: variant 0 plays MIDI notes
    // 76, 83, 88, 92.
    Add(out, Bell(MidiToHz(root + s - 12), 0.7, 3.5, 2.0, 0.25), at, 0.35);
    at += 0.065;
  }
  // A shimmer rising over the chime.
  Buffer shimmer(Samples(0.6));
  Oscillator osc;
  for (size_t i = 0; i < shimmer.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double hz = MidiToHz(root + 12) * (1.0 + 0.5 * t);
    shimmer[i] = static_cast<float>(osc.Sine(hz) * Hump(0.6, 0.3)(t) * (0.5 + 0.5 * std::sin(kTwoPi * 18.0 * t)));
  }
  Add(out, shimmer, 0.05, 0.08);
  out = WithReverb(out, 0.3, 0.3, 0.8);
  out.resize(std::min(out.size(), Samples(1.1)));
  FinishEffect(out, 0.7, 0.2);
  return out;
}

// `make` is called with 0 up to variants - 1, so a function that looks up arrays by v needs an
// entry for each; raise the count and the arrays together.
struct Recipe {
  Buffer (*make)(int variant);
  int variants;
};

// In the order of the game's effect kinds.
const std::vector<std::pair<std::string, Recipe>>& Recipes() {
  // MakeEffectPool matches these names letter for letter, so the spelling here is the key and must
  // agree with what callers ask for.
  static const std::vector<std::pair<std::string, Recipe>> list = {
      {"TapToAim", {TapToAim, 3}},
      {"TapToAimMissed", {TapToAimMissed, 2}},
      {"BallFalling", {BallFalling, 3}},
      {"BallHittingWall", {BallHittingWall, 3}},
      {"BreakingSound", {BreakingSound, 3}},
      {"ItemBuying", {ItemBuying, 3}},
      {"Fireworks", {Fireworks, 2}},
      {"IconClicking", {IconClicking, 2}},
      {"MovingPanelSOund", {MovingPanelSOund, 3}},
      {"WinningSound", {WinningSound, 2}},
      {"LoosingSound", {LoosingSound, 2}},
      {"RumblingSound", {RumblingSound, 3}},
      {"BuyIngAmmo", {BuyIngAmmo, 3}},
      {"NoAmmo", {NoAmmo, 2}},
      {"GetMoney", {GetMoney, 2}},
      {"GetStar", {GetStar, 3}},
  };
  return list;
}

}  // namespace

std::vector<std::string> EffectPoolNames() {
  std::vector<std::string> names;
  for (const auto& [name, recipe] : Recipes()) names.push_back(name);
  return names;
}

// An unknown name gives a pool with that name and no clips rather than an error.
EffectPool MakeEffectPool(const std::string& name) {
  EffectPool pool{name, {}};
  for (const auto& [n, recipe] : Recipes())
    if (n == name)
      for (int v = 0; v < recipe.variants; ++v) pool.clips.push_back(recipe.make(v));
  return pool;
}

}  // namespace kestrabo::soundgen
