/*
 * Keeps a source's play state by the real-time clock and leaves the sound itself to the
 * AudioSystem. Play() and Stop() record the state and raise serial_, which EndFrame() compares
 * with the count it last applied. Position and end of the clip are computed from startedAt_, not
 * asked of the backend.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioSource::~AudioSource() {
  if (system_) system_->Release(*this);
}

double AudioSource::Now() const {
  return runtime().time().realtimeSinceStartup;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled() || !clip) {
    Stop();
    return;
  }
  playing_ = clip;
  looping_ = loop;
  startedAt_ = Now();
  active_ = true;
  ++serial_;
  if (!system_ && runtime().hasAudio()) runtime().audio().Track(*this);
}

void AudioSource::Stop() {
  if (!active_) return;
  active_ = false;
  ++serial_;
}

bool AudioSource::isPlaying() const {
  if (!active_ || !playing_) return false;
  const double length = playing_->lengthSeconds();
  // Tested before looping_, so time() never takes fmod by a length of zero.
  if (length <= 0.0) return false;
  if (looping_) return true;
  // Same tolerance as the real-time waits of routines, so a routine waiting
  // the clip's length sees the source stopped when it resumes.
  return Now() - startedAt_ < length - 1e-9;
}

double AudioSource::time() const {
  if (!isPlaying()) return 0.0;
  double elapsed = Now() - startedAt_;
  return looping_ ? std::fmod(elapsed, playing_->lengthSeconds()) : elapsed;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  active_ = false;
  if (system_) system_->Release(*this);
}

}  // namespace engine
