/*
 * Gives the audio tests a predictable tone to play and a way to collect log lines while an object
 * lives.
 */
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace engine::test {

// A sine tone of the given length, at half scale.
inline std::shared_ptr<AudioClip> Tone(double seconds, int frequency = 8000, std::string name = "tone") {
  // The length is rounded to whole samples, so Tone(0.0) gives an empty clip.
  std::vector<float> s(static_cast<size_t>(std::llround(seconds * frequency)));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * static_cast<float>(std::sin(i * 0.3));
  return AudioClip::FromFloats(std::move(name), 1, frequency, s);
}

class AudioLogCapture {
 public:
  AudioLogCapture() {
    // The sink holds this object's address, so the destructor must put the previous one back.
    previous_ = Log::SetSink([this](std::string_view, std::string_view line) { lines.emplace_back(line); });
  }
  ~AudioLogCapture() { Log::SetSink(std::move(previous_)); }
  std::vector<std::string> lines;

 private:
  Log::Sink previous_;
};

}  // namespace engine::test
