#pragma once
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Opens the sound device through SDL2_mixer: one mixer channel per playing
// voice, more channels allocated as more sounds play at once. When there is
// no device (or `mute` is set) the null backend is returned instead, after
// one log line, and the game runs silently.
class SdlAudio {
 public:
  struct Options {
    bool mute = false;
    int frequency = 44100;
    int bufferFrames = 1024;
    int initialChannels = 32;
    // Sounds beyond this many at once are dropped (and reported once).
    int maxChannels = 256;
  };

  static std::unique_ptr<AudioBackend> OpenBackend();
  static std::unique_ptr<AudioBackend> OpenBackend(const Options& options);
};

}  // namespace engine
