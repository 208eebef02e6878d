/*
 * Turns a TOML manifest into named groups of files and, through a loader the caller supplies, of
 * clips. Parse() fills only the file lists; LoadClips() must follow before Clips() has anything to
 * return. Lookups of unknown groups give empty lists rather than errors.
 */
#include "engine/audio/SoundBank.h"

#include <toml++/toml.h>

#include <filesystem>
#include <sstream>

namespace engine {

namespace {

// Walks nested tables and joins their keys with dots, so TapToAim under [fx] becomes
// "fx.TapToAim". Values that are neither table nor array are skipped without a report.
void Collect(const toml::table& table, const std::string& prefix, std::map<std::string, std::vector<std::string>>& out,
             std::vector<std::string>* problems) {
  for (const auto& [key, node] : table) {
    std::string name = prefix.empty() ? std::string(key.str()) : prefix + "." + std::string(key.str());
    if (const toml::table* sub = node.as_table()) {
      Collect(*sub, name, out, problems);
    } else if (const toml::array* list = node.as_array()) {
      // Creates the group before its entries are checked, so a list with no usable entry still
      // exists as an empty group.
      auto& files = out[name];
      for (const auto& item : *list) {
        const auto* s = item.as_string();
        if (!s) {
          if (problems) problems->push_back(name + ": an entry is not a file name");
          continue;
        }
        if (!SoundBank::IsSafeRelativePath(s->get())) {
          if (problems) problems->push_back(name + ": \"" + s->get() + "\" is not a file inside the sound folder");
          continue;
        }
        files.push_back(s->get());
      }
    }
  }
}

}  // namespace

bool SoundBank::IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
    return false;
  std::filesystem::path p{std::string(path)};
  // On Windows "C:a.wav" and "/a.wav" are not absolute, yet each has a root part that would lead
  // out of the folder.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Compares whole components: "fx/../a.wav" is refused, "a..b.wav" is allowed.
  for (const auto& part : p)
    if (part == "..") return false;
  // Refuses a path that ends in a slash, such as "fx/".
  return p.has_filename();
}

bool SoundBank::Parse(std::string_view text, std::string_view sourceName, std::vector<std::string>* problems) {
  toml::table root;
  try {
    root = toml::parse(text, sourceName);
  } catch (const toml::parse_error& e) {
    if (problems) {
      std::ostringstream msg;
      msg << sourceName << ":" << e.source().begin.line << ": " << e.description();
      problems->push_back(msg.str());
    }
    return false;
  }
  // Collected apart and then merged: a group of the same name gets the new file list, other groups
  // stay. Bad entries do not make the result false.
  std::map<std::string, std::vector<std::string>> lists;
  Collect(root, "", lists, problems);
  for (auto& [name, files] : lists) groups_[name].files = std::move(files);
  return true;
}

// Clips keep the order of the files but not their indexes: if the second of three files fails,
// clip 1 comes from file 2.
void SoundBank::LoadClips(const Loader& load) {
  for (auto& [name, group] : groups_) {
    group.clips.clear();
    for (const auto& file : group.files)
      if (auto clip = load(file)) group.clips.push_back(std::move(clip));
  }
}

const std::vector<std::shared_ptr<AudioClip>>& SoundBank::Clips(std::string_view group) const {
  // A static empty list, so that a reference can be returned for an unknown group.
  static const std::vector<std::shared_ptr<AudioClip>> none;
  auto it = groups_.find(group);
  return it == groups_.end() ? none : it->second.clips;
}

const std::vector<std::string>& SoundBank::Files(std::string_view group) const {
  static const std::vector<std::string> none;
  auto it = groups_.find(group);
  return it == groups_.end() ? none : it->second.files;
}

std::vector<std::string> SoundBank::Groups() const {
  std::vector<std::string> names;
  for (const auto& [name, group] : groups_) names.push_back(name);
  return names;
}

// A clip listed in two groups counts twice.
int SoundBank::clipCount() const {
  int n = 0;
  for (const auto& [name, group] : groups_) n += static_cast<int>(group.clips.size());
  return n;
}

}  // namespace engine
