/*
 * Fills in a sound's format, frame count and process-wide id by one of three routes: from decoded
 * samples, from a frame count alone, or from a frame count plus a file to stream, with float input
 * first converted to 16-bit samples and sent down the first route.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cassert>
#include <cmath>

namespace engine {

namespace {
std::atomic<uint64_t> nextClipId{1};
}

AudioClip::AudioClip(std::string clipName, int channels, int frequency, std::vector<int16_t> samples)
    : name(std::move(clipName)),
      channels_(channels),
      frequency_(frequency),
      data_(std::move(samples)),
      id_(nextClipId++) {
  assert((channels == 1 || channels == 2) && "clips are mono or stereo");
  assert(frequency > 0);
  // A trailing partial frame is dropped so that the sample count is exactly frames_ times
  // channels_: 5 stereo samples become 4, which is 2 frames.
  data_.resize(data_.size() - data_.size() % static_cast<size_t>(channels_));
  frames_ = static_cast<int64_t>(data_.size()) / channels_;
}

AudioClip::AudioClip(std::string clipName, int channels, int frequency, int64_t frames)
    : name(std::move(clipName)), channels_(channels), frequency_(frequency), frames_(frames), id_(nextClipId++) {
  assert((channels == 1 || channels == 2) && "clips are mono or stereo");
  assert(frequency > 0 && frames >= 0);
}

AudioClip::AudioClip(std::string clipName, int channels, int frequency, int64_t frames,
                     std::filesystem::path streamFile)
    : AudioClip(std::move(clipName), channels, frequency, frames) {
  streamFile_ = std::move(streamFile);
}

std::shared_ptr<AudioClip> AudioClip::FromFloats(std::string name, int channels, int frequency,
                                                 std::span<const float> samples) {
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    float v = samples[i];
    // NaN would pass through both comparisons of the clamp below and reach lround, whose result
    // for it is unspecified.
    if (!(v == v)) v = 0.0f;
    v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
    pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
  return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(pcm));
}

}  // namespace engine
