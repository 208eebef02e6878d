/*
 * Copies the whole preference store into a list of typed keys for a replay, and puts such a list
 * back as the store's entire content with a single commit.
 */
#include "game/replay/ReplayPrefs.h"

#include <algorithm>

#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PrefsBatch.h"

namespace kestrabo {

std::vector<ReplayFile::Pref> ReplayPrefs::Take(const engine::PlayerPrefs& prefs) {
  std::vector<std::string> keys = prefs.Keys();
  // Sorted, so that equal stores give equal lists whatever order Keys() returns.
  std::sort(keys.begin(), keys.end());
  std::vector<ReplayFile::Pref> out;
  for (const std::string& key : keys) {
    ReplayFile::Pref p;
    p.key = key;
    if (auto i = prefs.FindInt(key)) {
      p.kind = ReplayFile::Pref::Kind::Int;
      p.intValue = *i;
    } else if (auto f = prefs.FindFloat(key)) {
      p.kind = ReplayFile::Pref::Kind::Float;
      p.floatValue = *f;
    } else if (auto s = prefs.FindString(key)) {
      p.kind = ReplayFile::Pref::Kind::String;
      p.stringValue = std::move(*s);
    } else {
      // A key that none of the three lookups finds is left out of the list.
      continue;
    }
    out.push_back(std::move(p));
  }
  return out;
}

bool ReplayPrefs::Restore(engine::PlayerPrefs& prefs, const std::vector<ReplayFile::Pref>& keys) {
  engine::PrefsBatch batch;
  // Queued ahead of the sets: a key that is both in the store and in the list is deleted first and
  // then set again.
  for (const std::string& key : prefs.Keys()) batch.DeleteKey(key);
  for (const ReplayFile::Pref& p : keys) {
    switch (p.kind) {
      case ReplayFile::Pref::Kind::Int:
        batch.SetInt(p.key, p.intValue);
        break;
      case ReplayFile::Pref::Kind::Float:
        batch.SetFloat(p.key, p.floatValue);
        break;
      case ReplayFile::Pref::Kind::String:
        batch.SetString(p.key, p.stringValue);
        break;
    }
  }
  return prefs.Commit(batch).ok;
}

}  // namespace kestrabo
