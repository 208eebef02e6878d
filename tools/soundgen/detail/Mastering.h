#pragma once
#include "tools/soundgen/detail/Dsp.h"

namespace kestrabo::soundgen {

double Peak(const Buffer& b);
double Rms(const Buffer& b);

// Scales to the given peak (linear, < 1).
void NormalisePeak(Buffer& b, double peak);
// Short fades at both ends, so a clip never starts or stops with a click.
void Fade(Buffer& b, double inSeconds, double outSeconds);
// The last step for every effect: DC removed, fades, peak set.
void FinishEffect(Buffer& b, double peak, double fadeOutSeconds = 0.015);
// A gentle saturation curve (tanh), used to tame peaks before normalising.
void SoftClip(Buffer& b, double drive);

// A small room (parallel combs into series all-passes).
class Reverb {
 public:
  explicit Reverb(double roomSize = 0.78, double damping = 0.35);
  double Process(double x);

 private:
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    double store = 0.0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
  double feedback_, damping_;
};

// A reverberated copy, `tail` seconds longer than the input, mixed `wet`.
Buffer WithReverb(const Buffer& dry, double wet, double tail, double roomSize = 0.78);

// Runs a stateful process over a loop twice and keeps the second pass, so
// the filter's state where the loop ends is the state where it starts: the
// loop joins without a seam.
template <class Process>
void ProcessLoop(Buffer& loop, Process&& process) {
  for (float x : loop) process(static_cast<double>(x));
  for (float& x : loop) x = static_cast<float>(process(static_cast<double>(x)));
}

}  // namespace kestrabo::soundgen
