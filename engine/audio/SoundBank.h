#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Named lists of clips read from a manifest, so game code asks for "the
// clips of fx.TapToAim" and never for file names. In the TOML manifest,
// every array of file names at a.b.c is the group "a.b.c":
//
//   [fx]
//   TapToAim = ["fx/TapToAim_1.wav", "fx/TapToAim_2.wav"]
//   [animal.Cow]
//   RepeatingIdle = ["animal/Cow_RepeatingIdle_1.wav"]
//
// File names are relative to the manifest's folder and may not leave it.
class SoundBank {
 public:
  using Loader = std::function<std::shared_ptr<AudioClip>(const std::string& relativePath)>;

  // Reads the groups and their file lists. Entries that are not safe
  // relative file names are left out and reported in `problems`; false if
  // the text is not a manifest at all.
  bool Parse(std::string_view text, std::string_view sourceName, std::vector<std::string>* problems);
  // Loads every listed file; files that fail to load are left out of their group.
  void LoadClips(const Loader& load);

  bool Has(std::string_view group) const { return groups_.find(group) != groups_.end(); }
  // Empty for an unknown group.
  const std::vector<std::shared_ptr<AudioClip>>& Clips(std::string_view group) const;
  const std::vector<std::string>& Files(std::string_view group) const;
  std::vector<std::string> Groups() const;
  int clipCount() const;

  // A path of the manifest stays inside its folder: relative, no "..".
  static bool IsSafeRelativePath(std::string_view path);

 private:
  struct Group {
    std::vector<std::string> files;
    std::vector<std::shared_ptr<AudioClip>> clips;
  };
  std::map<std::string, Group, std::less<>> groups_;
};

}  // namespace engine
