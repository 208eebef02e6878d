#pragma once
#include <vector>

#include "tools/soundgen/detail/Dsp.h"

// A small source-filter voice: a buzzing source (pitch contour, vibrato,
// jitter, growl, breath) shaped by three moving formants. Animal calls are
// written as a few key frames of pitch and vowel.
namespace kestrabo::soundgen {

struct VoiceKey {
  double t;            // seconds
  double pitch;        // Hz
  char vowel;          // 'a', 'e', 'i', 'o', 'u', or 'm' (closed mouth)
  double amp;          // 0..1
  double noise = 0.0;  // breath mixed into the source, 0..1
  double rough = 0.0;  // growl: sub-harmonic and irregular pulses, 0..1
};

struct VoiceParams {
  double size = 1.0;  // formant scale: below 1 a bigger throat, above 1 a smaller one
  double vibratoHz = 5.0;
  double vibratoDepth = 0.0;   // ratio of pitch
  double tremolo = 0.0;        // amplitude following the vibrato, 0..1
  double jitter = 0.01;        // slow random pitch wander, ratio
  double brightness = 4000.0;  // source low-pass, Hz
  uint64_t seed = 1;
};

Buffer Voice(const std::vector<VoiceKey>& keys, const VoiceParams& params);

}  // namespace kestrabo::soundgen
