/*
 * Synthesises a call from key frames. For each sample, Voice finds the current pair of keys,
 * blends their pitch, vowel, growl, breath and level, builds a buzz-and-noise source and sends it
 * through three parallel band-passes. Filter and oscillator state runs through the whole call, so
 * key changes glide instead of restarting the sound.
 */
#include "tools/soundgen/detail/FormantVoice.h"

#include <array>

namespace kestrabo::soundgen {

namespace {

struct Formants {
  std::array<double, 3> hz;
  std::array<double, 3> gain;
};

// Centre frequencies are for size 1; an unknown letter gets the closed-mouth hum.
Formants VowelFormants(char v) {
  switch (v) {
    case 'a':
      return {{730, 1090, 2440}, {1.0, 0.55, 0.25}};
    case 'e':
      return {{530, 1840, 2480}, {1.0, 0.5, 0.3}};
    case 'i':
      return {{300, 2250, 3000}, {1.0, 0.45, 0.3}};
    case 'o':
      return {{570, 840, 2410}, {1.0, 0.6, 0.15}};
    case 'u':
      return {{320, 870, 2240}, {1.0, 0.35, 0.1}};
    default:
      return {{260, 1000, 2300}, {1.0, 0.12, 0.05}};  // 'm': a hum through the nose
  }
}

}  // namespace

// The last key's time is the length of the result, and keys must be sorted by time because the
// search only moves forward. Pitches must be above zero, as they are blended as logarithms. No
// keys give an empty buffer.
Buffer Voice(const std::vector<VoiceKey>& keys, const VoiceParams& p) {
  if (keys.empty()) return {};
  const double length = keys.back().t;
  Buffer out(Samples(length));
  Rng rng(p.seed);
  Oscillator source, sub;
  Biquad tilt;
  tilt.SetLowPass(p.brightness, 0.7);
  std::array<Biquad, 3> formant;
  OnePoleLowPass wander, growl, ampSmooth;
  wander.Set(6.0);
  growl.Set(60.0);
  ampSmooth.Set(80.0);
  double vibPhase = 0.0;
  size_t k = 0;
  Formants f{};

  for (size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    while (k + 1 < keys.size() - 1 && t >= keys[k + 1].t) ++k;
    const VoiceKey& a = keys[k];
    const VoiceKey& b = keys[std::min(k + 1, keys.size() - 1)];
    // Two keys at the same time give 1, a jump straight to the later one.
    const double u = b.t > a.t ? Clamp((t - a.t) / (b.t - a.t), 0.0, 1.0) : 1.0;
    const double s = SmoothStep(u);

    if (i % 32 == 0) {
      Formants fa = VowelFormants(a.vowel), fb = VowelFormants(b.vowel);
      for (int n = 0; n < 3; ++n) {
        f.hz[n] = Lerp(fa.hz[n], fb.hz[n], s) * p.size;
        f.gain[n] = Lerp(fa.gain[n], fb.gain[n], s);
        const double bandwidth = (60.0 + 40.0 * n) * p.size;
        // Size scales centre and bandwidth alike, so the Q stays the same: 730 / 60 and 1095 / 90
        // are both about 12.2.
        formant[n].SetBandPass(f.hz[n], f.hz[n] / bandwidth);
      }
    }

    const double vib = std::sin(kTwoPi * vibPhase);
    vibPhase += p.vibratoHz / kRate;
    const double drift = wander.Process(rng.Bipolar()) * 8.0;
    // Blending logarithms makes glides even in musical steps: halfway from 200 to 800 Hz is 400,
    // not 500.
    double pitch = std::exp(Lerp(std::log(a.pitch), std::log(b.pitch), s));
    pitch *= 1.0 + p.vibratoDepth * vib + p.jitter * drift;

    const double rough = Lerp(a.rough, b.rough, s);
    const double breath = Lerp(a.noise, b.noise, s);
    double buzz = source.Saw(pitch) * 0.7;
    buzz += rough * 0.6 * sub.Square(pitch * 0.5);
    buzz *= 1.0 - rough * 0.5 + rough * 0.5 * std::fabs(growl.Process(rng.Bipolar()) * 6.0);
    // At full breath the buzz is gone and only noise remains. The three random draws per sample
    // happen whatever the settings, so changing a parameter does not shift the noise sequence.
    const double src = tilt.Process(buzz) * (1.0 - breath) + rng.Bipolar() * breath * 0.8;

    double voiced = 0.0;
    for (int n = 0; n < 3; ++n) voiced += formant[n].Process(src) * f.gain[n];

    // The smoother starts from zero, which softens the onset even if the first key is loud.
    double amp = ampSmooth.Process(Lerp(a.amp, b.amp, u));
    // With tremolo 0.4 the level swings between 0.6 and 1, loudest at the top of the vibrato.
    amp *= 1.0 - p.tremolo * 0.5 * (1.0 - vib);
    out[i] = static_cast<float>(voiced * amp);
  }
  return out;
}

}  // namespace kestrabo::soundgen
