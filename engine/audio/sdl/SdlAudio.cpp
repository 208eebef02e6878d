#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioFile.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr std::string_view kLog = "audio";
// Longer clips (music) are converted when first played, not when loaded,
// so that start-up does not hold every track in the device's format.
constexpr double kPrepareUpToSeconds = 5.0;

int MixVolume(float v) {
  v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

class SdlMixerBackend final : public AudioBackend {
 public:
  SdlMixerBackend(int channels, int maxChannels) : maxChannels_(std::max(channels, maxChannels)) {
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(channels)));
  }

  ~SdlMixerBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [id, entry] : chunks_) Mix_FreeChunk(entry.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "sdl2-mixer"; }
  bool audible() const override { return true; }

  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override {
    if (!clip || clip->samples() == 0) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int channel = FreeChannel();
    if (channel < 0) {
      if (!warnedFull_)
        Log::Write(kLog, fmt::format("All {} sound channels are busy; further sounds are dropped.", channels_.size()));
      warnedFull_ = true;
      return 0;
    }
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
    channels_[static_cast<size_t>(channel)] = {nextVoice_, clip->id()};
    return nextVoice_++;
  }

  void SetVolume(VoiceId voice, float volume) override {
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
  }

  void Stop(VoiceId voice) override {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_[static_cast<size_t>(channel)] = {};
  }

  void StopAll() override {
    Mix_HaltChannel(-1);
    std::fill(channels_.begin(), channels_.end(), Channel{});
  }

  bool IsPlaying(VoiceId voice) const override { return ChannelOf(voice) >= 0; }

  int playingVoices() const override {
    int n = 0;
    for (size_t i = 0; i < channels_.size(); ++i) n += channels_[i].voice && Mix_Playing(static_cast<int>(i));
    return n;
  }

  void Prepare(const std::shared_ptr<const AudioClip>& clip) override {
    if (clip && clip->lengthSeconds() <= kPrepareUpToSeconds) ChunkFor(clip);
  }

  void Update(double /*realTime*/) override {
    // Now and then, free converted chunks nobody needs: those of clips that
    // are gone, and those of long clips (music) that are not playing, which
    // are cheap to convert again and costly to keep.
    if (++frames_ % 120 != 0) return;
    for (auto it = chunks_.begin(); it != chunks_.end();) {
      auto clip = it->second.clip.lock();
      const bool wanted = clip && clip->lengthSeconds() <= kPrepareUpToSeconds;
      if (wanted || InUse(it->first)) {
        ++it;
        continue;
      }
      Mix_FreeChunk(it->second.chunk);
      it = chunks_.erase(it);
    }
  }

 private:
  struct Channel {
    VoiceId voice = 0;
    uint64_t clipId = 0;
  };
  struct Chunk {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };

  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = chunks_.find(clip->id()); it != chunks_.end()) return it->second.chunk;
    // Through an in-memory WAV, so that SDL converts the clip to the
    // device's rate and layout once.
    auto wav = AudioFile::EncodeWav(*clip);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
      Log::Write(kLog, fmt::format("{}: the sound device cannot take this clip ({})", clip->name, Mix_GetError()));
      return nullptr;
    }
    chunks_[clip->id()] = {clip, chunk};
    return chunk;
  }

  int ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    for (size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].voice == voice) return Mix_Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    return -1;
  }

  bool InUse(uint64_t clipId) const {
    for (size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].clipId == clipId && Mix_Playing(static_cast<int>(i))) return true;
    return false;
  }

  int FreeChannel() {
    for (size_t i = 0; i < channels_.size(); ++i)
      if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
    if (static_cast<int>(channels_.size()) >= maxChannels_) return -1;
    const int first = static_cast<int>(channels_.size());
    const int wanted = std::min(maxChannels_, std::max(first * 2, first + 8));
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(wanted)));
    return first < static_cast<int>(channels_.size()) ? first : -1;
  }

  std::vector<Channel> channels_;
  std::unordered_map<uint64_t, Chunk> chunks_;
  VoiceId nextVoice_ = 1;
  int maxChannels_;
  int64_t frames_ = 0;
  bool warnedFull_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> SdlAudio::OpenBackend() {
  return OpenBackend(Options{});
}

std::unique_ptr<AudioBackend> SdlAudio::OpenBackend(const Options& options) {
  if (options.mute) return std::make_unique<NullAudioBackend>();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write(kLog, fmt::format("No sound device ({}); the game runs silently.", SDL_GetError()));
    return std::make_unique<NullAudioBackend>();
  }
  if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.bufferFrames) != 0) {
    Log::Write(kLog, fmt::format("The sound device cannot be opened ({}); the game runs silently.", Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<NullAudioBackend>();
  }
  return std::make_unique<SdlMixerBackend>(options.initialChannels, options.maxChannels);
}

}  // namespace engine
