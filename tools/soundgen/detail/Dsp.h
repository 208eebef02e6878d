#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Small signal-processing pieces shared by the effects, the animal calls and
// the music. Everything is deterministic: the same seed gives the same
// samples on every run.
namespace kestrabo::soundgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

inline size_t Samples(double seconds) {
  return static_cast<size_t>(std::llround(seconds * kRate));
}
inline double MidiToHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
inline double Clamp(double v, double lo, double hi) {
  return std::min(hi, std::max(lo, v));
}
inline double Lerp(double a, double b, double t) {
  return a + (b - a) * t;
}
inline double SmoothStep(double t) {
  t = Clamp(t, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// SplitMix64: tiny, fast and identical everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // [0, 1)
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  // [lo, hi]
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }
  double Bipolar() { return 2.0 * Uniform() - 1.0; }
  bool Chance(double p) { return Uniform() < p; }

 private:
  uint64_t state_;
};

// Band-limited steps for saw and square waves (polyBLEP), so high notes do
// not alias into hiss.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A phase accumulator with the classic wave shapes; the frequency may change
// every sample (glides, vibrato) without clicks.
struct Oscillator {
  double phase = 0.0;

  double Advance(double hz) {
    double dt = hz / kRate;
    phase += dt;
    phase -= std::floor(phase);
    return dt;
  }
  double Sine(double hz) {
    double out = std::sin(kTwoPi * phase);
    Advance(hz);
    return out;
  }
  double Saw(double hz) {
    double dt = std::max(1e-9, hz / kRate);
    double out = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    Advance(hz);
    return out;
  }
  double Square(double hz, double width = 0.5) {
    double dt = std::max(1e-9, hz / kRate);
    double out = phase < width ? 1.0 : -1.0;
    out += PolyBlep(phase, dt);
    double shifted = phase + (1.0 - width);
    shifted -= std::floor(shifted);
    out -= PolyBlep(shifted, dt);
    Advance(hz);
    return out;
  }
  double Triangle(double hz) {
    double out = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
    Advance(hz);
    return out;
  }
};

// Second-order filter sections (RBJ cookbook). Set* keeps the state, so a
// filter may sweep while it runs.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1 = 0, z2 = 0;

  void Set(double nb0, double nb1, double nb2, double a0, double na1, double na2) {
    b0 = nb0 / a0;
    b1 = nb1 / a0;
    b2 = nb2 / a0;
    a1 = na1 / a0;
    a2 = na2 / a0;
  }
  void SetLowPass(double hz, double q) {
    double w = kTwoPi * Clamp(hz, 10.0, kRate * 0.45) / kRate, c = std::cos(w), a = std::sin(w) / (2.0 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
  }
  void SetHighPass(double hz, double q) {
    double w = kTwoPi * Clamp(hz, 10.0, kRate * 0.45) / kRate, c = std::cos(w), a = std::sin(w) / (2.0 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
  }
  // Unity gain at the centre.
  void SetBandPass(double hz, double q) {
    double w = kTwoPi * Clamp(hz, 10.0, kRate * 0.45) / kRate, c = std::cos(w), a = std::sin(w) / (2.0 * q);
    Set(a, 0, -a, 1 + a, -2 * c, 1 - a);
  }
  void SetPeak(double hz, double q, double gainDb) {
    double A = std::pow(10.0, gainDb / 40.0);
    double w = kTwoPi * Clamp(hz, 10.0, kRate * 0.45) / kRate, c = std::cos(w), a = std::sin(w) / (2.0 * q);
    Set(1 + a * A, -2 * c, 1 - a * A, 1 + a / A, -2 * c, 1 - a / A);
  }
  double Process(double x) {
    double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

struct OnePoleLowPass {
  double a = 0.0, z = 0.0;
  void Set(double hz) { a = std::exp(-kTwoPi * Clamp(hz, 1.0, kRate * 0.45) / kRate); }
  double Process(double x) { return z = (1.0 - a) * x + a * z; }
};

struct DcBlocker {
  double x1 = 0.0, y1 = 0.0;
  double Process(double x) {
    double y = x - x1 + 0.995 * y1;
    x1 = x;
    y1 = y;
    return y;
  }
};

// Attack-decay-sustain-release over a held note of `hold` seconds.
inline double Adsr(double t, double attack, double decay, double sustain, double release, double hold) {
  if (t < 0.0) return 0.0;
  auto level = [&](double u) {
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) return 1.0 - (1.0 - sustain) * (u / decay);
    return sustain;
  };
  if (t < hold) return level(t);
  double r = t - hold;
  if (r >= release) return 0.0;
  return level(hold) * (1.0 - r / release);
}

// A quick rise then an exponential fall with time constant `tau`.
inline double Pluck(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

inline void MixInto(Buffer& out, const Buffer& in, size_t at, double gain) {
  if (out.size() < at + in.size()) out.resize(at + in.size(), 0.0f);
  for (size_t i = 0; i < in.size(); ++i) out[at + i] += static_cast<float>(in[i] * gain);
}

}  // namespace kestrabo::soundgen
