#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Reading and writing sound files. WAV (PCM 8/16/24/32-bit, float 32/64,
// plain or extensible) and Ogg Vorbis are read and written. Every
// decoder checks the bounds of what it reads: a damaged or hostile file
// gives an error, never a crash.
class AudioFile {
 public:
  struct Result {
    std::shared_ptr<AudioClip> clip;  // null on error
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
  };

  // Larger files are refused rather than read into memory.
  static constexpr size_t kMaxFileBytes = size_t{256} << 20;
  // Longer sounds are refused rather than decoded.
  static constexpr int kMaxSeconds = 20 * 60;

  // What a read gives: the decoded samples, or the clip's layout and length
  // alone (checked as strictly, at a fraction of the memory and time).
  enum class Content { Samples, LengthOnly };

  // Picks the format by the file's signature, not its name.
  static Result Decode(std::span<const uint8_t> bytes, std::string name, Content content = Content::Samples);
  static Result DecodeWav(std::span<const uint8_t> bytes, std::string name, Content content = Content::Samples);
  static Result DecodeOgg(std::span<const uint8_t> bytes, std::string name, Content content = Content::Samples);
  static Result Load(const std::filesystem::path& file, std::string name, Content content = Content::Samples);

  // A 16-bit PCM WAV of the clip.
  static std::vector<uint8_t> EncodeWav(const AudioClip& clip);
  static bool SaveWav(const AudioClip& clip, const std::filesystem::path& file, std::string* error);
  // An Ogg Vorbis file of the clip at a variable bit rate of `quality`
  // (-0.1 .. 1). The same clip always gives the same bytes.
  static bool SaveOgg(const AudioClip& clip, const std::filesystem::path& file, float quality, std::string* error);
};

}  // namespace engine
