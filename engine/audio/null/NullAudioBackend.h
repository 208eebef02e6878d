#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Silence that keeps the books of a real mixer: each voice lasts its clip's
// length in real time (forever when looping), so tests can see what would
// have been heard and at what volume.
class NullAudioBackend final : public AudioBackend {
 public:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    bool loop;
    float volume;
    double startedAt;
  };

  const char* name() const override { return "null"; }
  bool audible() const override { return false; }
  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  void StopAll() override { voices_.clear(); }
  bool IsPlaying(VoiceId voice) const override { return Find(voice) != nullptr; }
  int playingVoices() const override { return static_cast<int>(voices_.size()); }
  void Update(double realTime) override;

  const Voice* Find(VoiceId voice) const;
  const std::vector<Voice>& voices() const { return voices_; }
  // Voices started since creation.
  int64_t started() const { return started_; }

 private:
  std::vector<Voice> voices_;
  VoiceId next_ = 1;
  double now_ = 0.0;
  int64_t started_ = 0;
};

}  // namespace engine
