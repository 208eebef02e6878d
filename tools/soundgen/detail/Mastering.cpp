/*
 * Measures, levels, fades, saturates and reverberates finished buffers. Most functions work in
 * place on a whole buffer, while Reverb is fed one sample at a time and keeps its echoes between
 * calls, so each signal needs its own instance and its samples in order.
 */
#include "tools/soundgen/detail/Mastering.h"

namespace kestrabo::soundgen {

double Peak(const Buffer& b) {
  double p = 0.0;
  for (float x : b) p = std::max(p, static_cast<double>(std::fabs(x)));
  return p;
}

double Rms(const Buffer& b) {
  if (b.empty()) return 0.0;
  double sum = 0.0;
  for (float x : b) sum += static_cast<double>(x) * x;
  return std::sqrt(sum / static_cast<double>(b.size()));
}

// Raises quiet buffers as well as lowering loud ones; silence is left alone, since it has no peak
// to divide by.
void NormalisePeak(Buffer& b, double peak) {
  double p = Peak(b);
  if (p <= 0.0) return;
  double g = peak / p;
  for (float& x : b) x = static_cast<float>(x * g);
}

// Both lengths are capped at the buffer's size, so on a very short clip the fades overlap and
// multiply.
void Fade(Buffer& b, double inSeconds, double outSeconds) {
  size_t in = std::min(b.size(), Samples(inSeconds));
  size_t out = std::min(b.size(), Samples(outSeconds));
  for (size_t i = 0; i < in; ++i) b[i] = static_cast<float>(b[i] * SmoothStep(static_cast<double>(i) / in));
  for (size_t i = 0; i < out; ++i) {
    size_t k = b.size() - 1 - i;
    b[k] = static_cast<float>(b[k] * SmoothStep(static_cast<double>(i) / out));
  }
}

// Dividing by tanh(drive) keeps full scale at full scale while lifting the middle: with drive 1.6,
// 1.0 stays 1.0 and 0.5 becomes about 0.72.
void SoftClip(Buffer& b, double drive) {
  double norm = std::tanh(drive);
  for (float& x : b) x = static_cast<float>(std::tanh(x * drive) / norm);
}

// The order matters: DC removal can shift the ends, so fades follow it, and the peak is set last
// because both steps change it.
void FinishEffect(Buffer& b, double peak, double fadeOutSeconds) {
  DcBlocker dc;
  for (float& x : b) x = static_cast<float>(dc.Process(x));
  Fade(b, 0.002, fadeOutSeconds);
  NormalisePeak(b, peak);
}

// Delays are in samples at kRate, 1116 being about 25 ms. Their differing lengths spread the
// echoes, and roomSize must stay below 1 for them to die away.
Reverb::Reverb(double roomSize, double damping) : feedback_(roomSize), damping_(damping) {
  for (int d : {1116, 1188, 1277, 1356, 1422, 1491})
    combs_.push_back({std::vector<float>(static_cast<size_t>(d)), 0, 0.0});
  for (int d : {556, 441, 341}) allPasses_.push_back({std::vector<float>(static_cast<size_t>(d)), 0});
}

// Returns only the reverb, without the dry input, so callers mix the two.
double Reverb::Process(double x) {
  double sum = 0.0;
  for (auto& c : combs_) {
    double y = c.line[c.pos];
    // The low-pass inside the feedback path dulls each repeat more than the one before.
    c.store = y * (1.0 - damping_) + c.store * damping_;
    c.line[c.pos] = static_cast<float>(x + c.store * feedback_);
    c.pos = (c.pos + 1) % c.line.size();
    sum += y;
  }
  double out = sum / static_cast<double>(combs_.size());
  for (auto& a : allPasses_) {
    double delayed = a.line[a.pos];
    a.line[a.pos] = static_cast<float>(out + delayed * 0.5);
    a.pos = (a.pos + 1) % a.line.size();
    out = delayed - out * 0.5;
  }
  return out;
}

Buffer WithReverb(const Buffer& dry, double wet, double tail, double roomSize) {
  Buffer out(dry.size() + Samples(tail), 0.0f);
  Reverb reverb(roomSize);
  for (size_t i = 0; i < out.size(); ++i) {
    // Past the end of the input, zeros keep the reverb running so that its tail rings out.
    double x = i < dry.size() ? dry[i] : 0.0;
    out[i] = static_cast<float>(x + wet * reverb.Process(x));
  }
  return out;
}

}  // namespace kestrabo::soundgen
