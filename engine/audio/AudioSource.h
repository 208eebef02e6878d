#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

// A sound player on a scene object. It keeps its own play state by real
// time: isPlaying() is true for the clip's length after Play() (always,
// while looping), whether or not a device makes it heard, and whatever the
// game's time scale. The AudioSystem turns that state into sound at the end
// of each frame.
//
// Play() takes the clip and loop flag as they are at that moment; changing
// them while playing applies at the next Play(). Volume changes reach the
// sound on the frame they are made. Disabling the source, deactivating or
// destroying its object stops it.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0..1
  bool loop = false;
  bool playOnAwake = false;  // plays whenever the source becomes enabled
  bool mute = false;

  ~AudioSource() override;

  // Starts the clip from its beginning (restarts it if playing). Does
  // nothing on a disabled source or without a clip.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Seconds into the clip while playing; 0 otherwise.
  double time() const;
  // The clip taken by the last Play().
  const std::shared_ptr<AudioClip>& playingClip() const { return playing_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioSystem;
  double Now() const;

  std::shared_ptr<AudioClip> playing_;
  double startedAt_ = 0.0;
  bool looping_ = false;
  bool active_ = false;  // between Play() and Stop()
  uint64_t serial_ = 0;  // counts Play() and Stop() calls

  // Kept by the AudioSystem that tracks this source.
  AudioSystem* system_ = nullptr;
  size_t slot_ = 0;
  uint64_t appliedSerial_ = 0;
  uint64_t voice_ = 0;
  float appliedVolume_ = 0.0f;
};

}  // namespace engine
