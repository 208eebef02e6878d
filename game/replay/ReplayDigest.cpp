/*
 * Folds the names, sizes and bytes of files into one running hash_. SceneData and UserModels each
 * start a fresh digest and feed it file by file through AddFile, so the order of the files is part
 * of the result.
 */
#include "game/replay/ReplayDigest.h"

#include <algorithm>
#include <vector>

#include "engine/platform/RegularFile.h"
#include "game/voxels/UserModels.h"

namespace kestrabo {

void ReplayDigest::AddBytes(std::string_view bytes) {
  for (unsigned char c : bytes) {
    hash_ ^= c;
    hash_ *= 0x100000001b3ull;  // the 64-bit prime
  }
}

void ReplayDigest::AddInt(uint64_t v) {
  char bytes[8];
  // Lowest byte first whatever the machine's own order, so digests agree between platforms.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(v >> (8 * i));
  AddBytes(std::string_view(bytes, 8));
}

void ReplayDigest::AddFile(const std::filesystem::path& file, const std::string& name) {
  // The length in front keeps name and content apart: "ab" then "c" must not hash like "a" then
  // "bc".
  AddInt(name.size());
  AddBytes(name);
  // Read as the game reads it: a pipe or a device standing under a
  // model's name is not waited on.
  std::string content;
  if (!engine::RegularFile::ReadAll(file, &content, nullptr)) {
    AddInt(~uint64_t{0});  // unreadable
    return;
  }
  AddInt(content.size());
  AddBytes(content);
}

uint64_t ReplayDigest::SceneData(const std::filesystem::path& config, const std::vector<Folder>& folders) {
  ReplayDigest d;
  d.AddFile(config, "config");
  for (const Folder& folder : folders) {
    if (folder.path.empty()) continue;
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder.path, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      // With its own error code, a failed type check skips one entry and does not end the walk.
      if (it->is_regular_file(typeError))
        files.emplace_back(folder.name + "/" + it->path().lexically_relative(folder.path).generic_string(), it->path());
    }
    // A directory walk has no fixed order, so the names decide it.
    std::sort(files.begin(), files.end());
    for (const auto& [name, path] : files) d.AddFile(path, name);
  }
  return d.value();
}

uint64_t ReplayDigest::UserModels(const std::optional<std::filesystem::path>& folder) {
  ReplayDigest d;
  if (folder)
    for (const std::filesystem::path& file : ListUserModelFiles(*folder)) d.AddFile(file, file.filename().string());
  return d.value();
}

}  // namespace kestrabo
