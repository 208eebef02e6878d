#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/RuntimeSystem.h"

namespace engine {

class AudioSource;
class Runtime;

// The runtime's sound service: owns the backend, loads clips from the sound
// folder, holds the global mute and volume, and at the end of every frame
// turns the state of the playing AudioSources into backend calls (start,
// stop, volume). A source on a destroyed object is stopped at once.
//
// The sound folder is the one the build fills (assets/sounds of the build
// tree, with its manifest sounds.toml). FindSoundFolder() looks for it next
// to the executable: <exe>/assets/sounds, <exe>/../assets/sounds,
// <exe>/../share/<folderName>/sounds; a command line may name another.
class AudioSystem : public RuntimeSystem {
 public:
  static constexpr const char* kManifestName = "sounds.toml";

  // Without a backend, the null one.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // Makes a system, attaches it as runtime.audio() and adds it to the
  // frame's end-of-frame systems.
  static std::shared_ptr<AudioSystem> Install(Runtime& runtime, std::unique_ptr<AudioBackend> backend = nullptr);

  AudioBackend& backend() const { return *backend_; }
  bool audible() const { return backend_->audible(); }

  static std::filesystem::path FindSoundFolder(std::string_view folderName);
  void SetSoundFolder(std::filesystem::path folder);
  const std::filesystem::path& soundFolder() const { return soundFolder_; }
  // A clip of the sound folder by its relative path; loaded once and shared.
  // Null (and one log line) when it is missing, unsafe or unreadable.
  std::shared_ptr<AudioClip> LoadClip(std::string_view relativePath);
  // Reads the folder's manifest and loads every clip it lists. Problems are
  // summed up in one log line; false when there is no readable manifest,
  // in which case the game simply has no sounds.
  bool LoadBank(std::string_view manifestName = kManifestName);
  // Loads the bank's clips whose files were missing and have come since
  // (the browser fetches the music once the first level stands): their
  // failures are forgotten and tried again. How many came.
  int LoadArrivedClips();
  const SoundBank& bank() const { return bank_; }
  // Counts the changes of the bank's clips, so holders of its lists know
  // when to take them again.
  int bankVersion() const { return bankVersion_; }

  // Ogg Vorbis clips at least this long are streamed from their file when
  // the backend can: music then costs a decoder, not its decoded samples.
  static constexpr double kStreamFromSeconds = 10.0;

  // For runs where nothing will ever be heard: clips are read for their
  // layout and length alone, which is all the players' timekeeping needs.
  void SetLengthsOnly(bool value) { lengthsOnly_ = value; }
  bool lengthsOnly() const { return lengthsOnly_; }

  void SetMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }
  void SetMasterVolume(float volume);
  float masterVolume() const { return masterVolume_; }

  void EndFrame(Runtime& runtime) override;

  // Sources with a pending change or a sounding voice.
  int trackedSources() const { return static_cast<int>(sources_.size()); }

 private:
  friend class AudioSource;
  void Track(AudioSource& source);
  void Release(AudioSource& source);
  void Untrack(size_t slot);
  float EffectiveVolume(const AudioSource& source) const;
  std::shared_ptr<AudioClip> LoadClip(std::string_view relativePath, std::string* error);
  // Loads every clip of the bank; its problems, with those of reading the
  // manifest, are summed up in one log line.
  void LoadBankClips(std::vector<std::string> problems);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  std::filesystem::path soundFolder_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
  SoundBank bank_;
  std::filesystem::path bankManifest_;
  int bankVersion_ = 0;
  float masterVolume_ = 1.0f;
  bool muted_ = false;
  bool lengthsOnly_ = false;
};

}  // namespace engine
