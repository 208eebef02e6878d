#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrabo {

// Fingerprints of the data a run was played with, so a replay on other
// data is refused rather than left to drift: FNV-1a (64 bits) over each
// file's path relative to its folder, its size and its bytes, in path
// order. A file that cannot be read counts as its path and a mark, so a
// missing file changes the digest too.
class ReplayDigest {
 public:
  void AddBytes(std::string_view bytes);
  void AddFile(const std::filesystem::path& file, const std::string& name);
  uint64_t value() const { return hash_; }

  // The scene data file and every file of the folders shipped with it, down
  // their subfolders: the models (the manifest's folder) and the sounds,
  // whose lengths the game waits on.
  struct Folder {
    std::string name;
    std::filesystem::path path;  // empty: none
  };
  static uint64_t SceneData(const std::filesystem::path& config, const std::vector<Folder>& folders);
  // The player's own models (the .vox files the game would load).
  static uint64_t UserModels(const std::optional<std::filesystem::path>& folder);

 private:
  void AddInt(uint64_t v);

  uint64_t hash_ = 0xcbf29ce484222325ull;  // offset basis
};

}  // namespace kestrabo
