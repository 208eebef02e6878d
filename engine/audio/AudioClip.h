#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A decoded sound: interleaved 16-bit samples, mono or stereo. Immutable
// once made, so players and backends share it freely.
class AudioClip {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
  // A clip known by its length alone, for runs where nothing is heard: the
  // players keep time by it, and its samples are never decoded.
  AudioClip(std::string name, int channels, int frequency, int64_t frames);
  // A clip played straight from its compressed file as it sounds (music):
  // known by its length here, decoded piece by piece by the backend.
  AudioClip(std::string name, int channels, int frequency, int64_t frames, std::filesystem::path streamFile);
  // From floats in [-1, 1]; values outside are clipped, NaN becomes silence.
  static std::shared_ptr<AudioClip> FromFloats(std::string name, int channels, int frequency,
                                               std::span<const float> samples);

  std::string name;

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames per channel.
  int64_t samples() const { return frames_; }
  // False for a clip known by its length alone.
  bool hasSamples() const { return !data_.empty() || frames_ == 0; }
  // The file a streamed clip plays from; empty for any other clip.
  const std::filesystem::path& streamFile() const { return streamFile_; }
  bool streamed() const { return !streamFile_.empty(); }
  // Seconds.
  float length() const { return static_cast<float>(lengthSeconds()); }
  double lengthSeconds() const { return static_cast<double>(samples()) / frequency_; }
  const std::vector<int16_t>& data() const { return data_; }
  // Unique for the life of the process; backends key their caches by it.
  uint64_t id() const { return id_; }

 private:
  int channels_;
  int frequency_;
  std::vector<int16_t> data_;
  int64_t frames_ = 0;
  std::filesystem::path streamFile_;
  uint64_t id_;
};

}  // namespace engine
