#include "engine/audio/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioFile.h"
#include "engine/audio/detail/OggStream.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr std::string_view kLog = "audio";
// Longer clips (music) are converted when first played, not when loaded,
// so that start-up does not hold every track in the device's format.
constexpr double kPrepareUpToSeconds = 5.0;
// A frame's time for converting prepared clips.
constexpr auto kPrepareBudget = std::chrono::milliseconds(2);

int MixVolume(float v) {
  v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

class SdlMixerBackend final : public AudioBackend {
 public:
  SdlMixerBackend(int channels, int maxChannels) : maxChannels_(std::max(channels, maxChannels)) {
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(channels)));
    int frequency = 0, deviceChannels = 0;
    Uint16 format = 0;
    // Streams write the device's own samples, so they need 16-bit ones.
    if (Mix_QuerySpec(&frequency, &format, &deviceChannels) == 1 && format == AUDIO_S16SYS) {
      deviceFrequency_ = frequency;
      deviceChannels_ = deviceChannels;
      silence_.assign(static_cast<size_t>(deviceChannels) * 1024, 0);
      silentChunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence_.data()),
                                       static_cast<Uint32>(silence_.size() * sizeof(int16_t)));
    }
  }

  ~SdlMixerBackend() override {
    // Halting ends every stream's effect, which deletes its stream.
    Mix_HaltChannel(-1);
    if (silentChunk_) Mix_FreeChunk(silentChunk_);
    for (auto& [id, entry] : chunks_) Mix_FreeChunk(entry.chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "sdl2-mixer"; }
  bool audible() const override { return true; }

  bool streams() const override { return silentChunk_ != nullptr; }

  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, bool loop, float volume) override {
    if (!clip || clip->samples() == 0) return 0;
    if (clip->streamed()) return PlayStream(*clip, loop, volume);
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    const int channel = TakeChannel();
    if (channel < 0) return 0;
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
    channels_[static_cast<size_t>(channel)] = {nextVoice_, clip->id()};
    return nextVoice_++;
  }

  // A streamed clip sounds on a channel of its own like any other: the
  // channel plays silence in a loop, and its effect overwrites that silence
  // with the stream's next frames before the channel's volume is applied.
  // So two streams can cross-fade, each at its own volume.
  VoiceId PlayStream(const AudioClip& clip, bool loop, float volume) {
    if (!silentChunk_) return 0;
    std::string error;
    auto stream = detail::OggStream::Open(clip.streamFile(), deviceFrequency_, deviceChannels_, loop, &error);
    if (!stream) {
      Log::Write(kLog, fmt::format("{}: cannot be streamed ({})", clip.name, error));
      return 0;
    }
    const int channel = TakeChannel();
    if (channel < 0) return 0;
    // The effect owns the stream from here; its done callback frees it.
    detail::OggStream* owned = stream.release();
    if (Mix_RegisterEffect(channel, FillFromStream, EndStream, owned) == 0) {
      delete owned;
      return 0;
    }
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, silentChunk_, -1) < 0) {
      Mix_UnregisterAllEffects(channel);
      return 0;
    }
    channels_[static_cast<size_t>(channel)] = {nextVoice_, clip.id()};
    return nextVoice_++;
  }

  static void FillFromStream(int /*channel*/, void* buffer, int bytes, void* stream) {
    auto* s = static_cast<detail::OggStream*>(stream);
    const int frameBytes = static_cast<int>(sizeof(int16_t)) * std::max(1, s->channels());
    s->Fill(static_cast<int16_t*>(buffer), bytes / frameBytes);
  }

  static void EndStream(int /*channel*/, void* stream) { delete static_cast<detail::OggStream*>(stream); }

  int TakeChannel() {
    int channel = FreeChannel();
    if (channel < 0) {
      if (!warnedFull_)
        Log::Write(kLog, fmt::format("All {} sound channels are busy; further sounds are dropped.", channels_.size()));
      warnedFull_ = true;
      return -1;
    }
    return channel;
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

  // Converted a few a frame (Update) rather than all as the bank loads,
  // which would hold up the start; a clip played before its turn is
  // converted as it plays.
  void Prepare(const std::shared_ptr<const AudioClip>& clip) override {
    if (clip && clip->lengthSeconds() <= kPrepareUpToSeconds) toPrepare_.push_back(clip);
  }

  void Update(double /*realTime*/) override {
    const auto until = std::chrono::steady_clock::now() + kPrepareBudget;
    while (!toPrepare_.empty()) {
      if (auto clip = toPrepare_.front().lock()) ChunkFor(clip);
      toPrepare_.pop_front();
      if (std::chrono::steady_clock::now() >= until) break;
    }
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
  // Clips to convert ahead of their first play, oldest first.
  std::deque<std::weak_ptr<const AudioClip>> toPrepare_;
  std::vector<int16_t> silence_;
  Mix_Chunk* silentChunk_ = nullptr;
  int deviceFrequency_ = 0;
  int deviceChannels_ = 0;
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
