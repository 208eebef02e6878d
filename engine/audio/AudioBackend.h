#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

// What turns the players' state into sound. The AudioSystem is its only
// caller; one voice is one clip playing on one mixer channel.
class AudioBackend {
 public:
  using VoiceId = uint64_t;  // 0: no voice

  virtual ~AudioBackend() = default;

  virtual const char* name() const = 0;
  // False for the null backend: nothing is heard, everything else behaves.
  virtual bool audible() const = 0;

  // Starts the clip from its beginning; 0 when it cannot be played (no free
  // channel, a clip the device cannot take).
  virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Stopping a voice that has already ended is harmless.
  virtual void Stop(VoiceId voice) = 0;
  virtual void StopAll() = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual int playingVoices() const = 0;

  // Whether Play takes streamed clips, decoding them as they sound; the
  // system loads long compressed clips that way only for such a backend.
  virtual bool streams() const { return false; }
  // Makes a clip ready so that its first play does not stall a frame.
  virtual void Prepare(const std::shared_ptr<const AudioClip>& /*clip*/) {}
  // Once per frame, with the real time in seconds.
  virtual void Update(double /*realTime*/) {}
};

}  // namespace engine
