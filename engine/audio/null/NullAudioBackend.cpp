/*
 * Tracks voices without making sound: Play stamps each with the time of the latest Update, and
 * Update drops those whose clip has run out.
 */
#include "engine/audio/null/NullAudioBackend.h"

#include <algorithm>

namespace engine {

AudioBackend::VoiceId NullAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) {
  // Ids start at 1, so 0 means that nothing was started.
  if (!clip || clip->samples() == 0) return 0;
  voices_.push_back({next_, clip, loop, volume, now_});
  ++started_;
  return next_++;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  for (auto& v : voices_)
    if (v.id == voice) v.volume = volume;
}

void NullAudioBackend::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void NullAudioBackend::Update(double realTime) {
  now_ = realTime;
  std::erase_if(voices_, [realTime](const Voice& v) {
    return !v.loop && realTime - v.startedAt >= v.clip->lengthSeconds() - 1e-9;
  });
}

// The pointer leads into voices_, so a later Play, Stop or Update can invalidate it.
const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
  for (const auto& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

}  // namespace engine
