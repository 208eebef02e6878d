/*
 * Ties three stores together: a path-keyed clip cache, the bank of named groups filled through
 * that cache, and a list of tracked sources whose state is compared once a frame with what the
 * backend was last told. Loading goes from manifest to bank to cache to file, so the sound folder
 * has to be set before a bank is loaded. Sources only change their own state; EndFrame() later
 * turns the differences into backend calls, using the serial, voice and volume this system keeps
 * inside each source. The list holds raw pointers and each source knows its slot, so both sides
 * must change together.
 */
#include "engine/audio/AudioSystem.h"

#include <fmt/format.h>

#include <cstdint>
#include <iterator>

#include "engine/audio/AudioFile.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/RegularFile.h"

namespace engine {

namespace {

// Far above any list of the game's sounds.
constexpr uint64_t kMaxManifestBytes = 4 << 20;
constexpr std::string_view kLog = "audio";

float Clamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

// Sources can outlive the system, so their back pointers are cleared to leave none dangling.
AudioSystem::~AudioSystem() {
  for (AudioSource* s : sources_) {
    s->system_ = nullptr;
    s->voice_ = 0;
  }
  backend_->StopAll();
}

std::shared_ptr<AudioSystem> AudioSystem::Install(Runtime& runtime, std::unique_ptr<AudioBackend> backend) {
  auto system = std::make_shared<AudioSystem>(std::move(backend));
  runtime.SetAudio(system);
  runtime.AddSystem(system);
  return system;
}

// Returns the first candidate that holds the manifest, or an empty path. From /game/bin the second
// candidate gives /game/assets/sounds once normalised.
std::filesystem::path AudioSystem::FindSoundFolder(std::string_view folderName) {
  const std::filesystem::path exe = Paths::ExecutableDir();
  if (exe.empty()) return {};
  for (const auto& candidate :
       {exe / "assets" / "sounds", exe / ".." / "assets" / "sounds", exe / ".." / "share" / folderName / "sounds"}) {
    std::error_code ec;
    if (std::filesystem::exists(candidate / kManifestName, ec)) return candidate.lexically_normal();
  }
  return {};
}

// Cached clips are keyed by relative path, so they would answer for the wrong folder if kept.
void AudioSystem::SetSoundFolder(std::filesystem::path folder) {
  soundFolder_ = std::move(folder);
  clips_.clear();
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view relativePath) {
  std::string error;
  auto clip = LoadClip(relativePath, &error);
  if (!error.empty()) Log::Write(kLog, error);
  return clip;
}

// A remembered failure returns null with `error` left empty, which is why the callers report a bad
// path only the first time.
std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view relativePath, std::string* error) {
  if (auto it = clips_.find(relativePath); it != clips_.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  if (!SoundBank::IsSafeRelativePath(relativePath)) {
    *error = fmt::format("\"{}\" is not a file inside the sound folder; it is not played.", relativePath);
  } else if (soundFolder_.empty()) {
    *error = fmt::format("No sound folder is set; {} is not played.", relativePath);
  } else {
    const std::filesystem::path relative{std::string(relativePath)};
    std::string name = std::filesystem::path(relative).replace_extension().generic_string();
    const std::filesystem::path file = soundFolder_ / relative;
    // A streaming candidate is first read for its length alone, so a long track is never decoded
    // whole just to learn that it is long.
    const bool mayStream = !lengthsOnly_ && backend_->streams() && relative.extension() == ".ogg";
    auto result = AudioFile::Load(
        file, name, lengthsOnly_ || mayStream ? AudioFile::Content::LengthOnly : AudioFile::Content::Samples);
    if (result && mayStream) {
      const AudioClip& known = *result.clip;
      // At 120 seconds the clip keeps only its layout and the file to stream from; at 4 seconds
      // the file is read again, this time with its samples.
      if (known.lengthSeconds() >= kStreamFromSeconds)
        result.clip =
            std::make_shared<AudioClip>(known.name, known.channels(), known.frequency(), known.samples(), file);
      else
        result = AudioFile::Load(file, std::move(name));
    }
    if (result) {
      clip = result.clip;
      backend_->Prepare(clip);
    } else {
      *error = result.error;
    }
  }
  // Failures are remembered too, so a missing file is reported once.
  clips_.emplace(std::string(relativePath), clip);
  return clip;
}

bool AudioSystem::LoadBank(std::string_view manifestName) {
  // The old bank goes before anything can fail, and the version rises with it, so holders drop the
  // old lists even when this returns false.
  bank_ = SoundBank();
  ++bankVersion_;
  const std::filesystem::path manifest = soundFolder_ / std::string(manifestName);
  // A regular file only: a pipe in its place would hang the start.
  std::string text, error;
  if (soundFolder_.empty() || !RegularFile::ReadAll(manifest, &text, &error, kMaxManifestBytes)) {
    Log::Write(kLog, fmt::format("No sound manifest at {}{}; the game runs without sounds.",
                                 soundFolder_.empty() ? std::string(manifestName) : manifest.string(),
                                 error.empty() ? std::string() : " (" + error + ")"));
    return false;
  }
  std::vector<std::string> problems;
  if (!bank_.Parse(text, manifest.string(), &problems)) {
    Log::Write(kLog, fmt::format("The sound manifest cannot be read ({}); the game runs without sounds.",
                                 problems.empty() ? std::string("unknown error") : problems.front()));
    return false;
  }
  bankManifest_ = manifest;
  LoadBankClips(std::move(problems));
  return true;
}

void AudioSystem::LoadBankClips(std::vector<std::string> problems) {
  bank_.LoadClips([this, &problems](const std::string& file) {
    std::string error;
    auto clip = LoadClip(file, &error);
    if (!error.empty()) problems.push_back(std::move(error));
    return clip;
  });
  ++bankVersion_;
  // One line for all of them: a broken folder should not bury the log.
  if (!problems.empty())
    Log::Write(
        kLog,
        fmt::format(
            "{} of the sounds listed in {} could not be loaded (first: {}); they stay silent unless their files come.",
            problems.size(), bankManifest_.string(), problems.front()));
}

// With 10 cached paths of which 3 are null, 7 remain after the erase; if the reload brings 2 of
// them in, 9 are non-null and the result is 2. Clips already loaded are served from the cache, not
// read again.
int AudioSystem::LoadArrivedClips() {
  const size_t known = clips_.size();
  for (auto it = clips_.begin(); it != clips_.end();) it = it->second ? std::next(it) : clips_.erase(it);
  const size_t loaded = clips_.size();
  if (loaded == known) return 0;
  LoadBankClips({});
  size_t now = 0;
  for (const auto& [path, clip] : clips_) now += clip ? 1 : 0;
  const int came = static_cast<int>(now - loaded);
  if (came > 0) Log::Write(kLog, fmt::format("{} sounds have come since the start and play now.", came));
  return came;
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = Clamp01(volume);
}

// The source's volume is a public field, so it is clamped here at each use: 1.5 under a master
// volume of 0.4 gives 0.4.
float AudioSystem::EffectiveVolume(const AudioSource& s) const {
  if (muted_ || s.mute) return 0.0f;
  return Clamp01(s.volume) * masterVolume_;
}

void AudioSystem::Track(AudioSource& source) {
  source.system_ = this;
  source.slot_ = sources_.size();
  // Serials count up from 0 with each Play() or Stop(), so a source that has had either call
  // differs from 0 and is handled at the next EndFrame().
  source.appliedSerial_ = 0;
  source.voice_ = 0;
  sources_.push_back(&source);
}

void AudioSystem::Release(AudioSource& source) {
  // An untracked source's slot number is stale and must not be used as an index.
  if (source.system_ != this) return;
  if (source.voice_) backend_->Stop(source.voice_);
  Untrack(source.slot_);
}

// Removes in constant time by moving the last entry into the gap: dropping slot 1 of A, B, C, D
// leaves A, D, C, and D's slot becomes 1. Order is not kept. The voice is forgotten here, so it
// must be stopped beforehand.
void AudioSystem::Untrack(size_t slot) {
  AudioSource* s = sources_[slot];
  s->system_ = nullptr;
  s->voice_ = 0;
  if (slot + 1 != sources_.size()) {
    sources_[slot] = sources_.back();
    sources_[slot]->slot_ = slot;
  }
  sources_.pop_back();
}

void AudioSystem::EndFrame(Runtime& runtime) {
  backend_->Update(runtime.time().realtimeSinceStartup);
  for (size_t i = 0; i < sources_.size();) {
    AudioSource& s = *sources_[i];
    const bool wanted = s.isPlaying();
    const float volume = EffectiveVolume(s);
    // Several calls within one frame collapse into one change: Play() then Stop() starts no voice
    // at all.
    if (s.serial_ != s.appliedSerial_) {
      // Played or stopped since the last frame: the old voice goes, a new one starts.
      if (s.voice_) backend_->Stop(s.voice_);
      s.voice_ = wanted ? backend_->Play(s.playing_, s.looping_, volume) : 0;
      s.appliedVolume_ = volume;
      s.appliedSerial_ = s.serial_;
    } else if (!wanted) {
      // Reached when playing ended without a Stop() call, such as a clip that ran its length.
      if (s.voice_) backend_->Stop(s.voice_);
      s.voice_ = 0;
    } else if (s.voice_ && volume != s.appliedVolume_) {
      backend_->SetVolume(s.voice_, volume);
      s.appliedVolume_ = volume;
    }
    if (!wanted && !s.voice_) {
      // Another source may now sit at this index, so `i` stays put to visit it in this same frame.
      Untrack(i);
      continue;
    }
    ++i;
  }
}

}  // namespace engine
