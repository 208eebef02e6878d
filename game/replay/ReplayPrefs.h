#pragma once
#include <vector>

#include "game/replay/ReplayFile.h"

namespace engine {
class PlayerPrefs;
}

namespace kestrabo {

// The preference store as a replay carries it: every key with its kind
// and value (the settings switches, the progress record and its kept
// copy, whatever else the store held when the run began).
class ReplayPrefs {
 public:
  static std::vector<ReplayFile::Pref> Take(const engine::PlayerPrefs& prefs);
  // Replaces what `prefs` holds by `keys`; false when the store refused.
  static bool Restore(engine::PlayerPrefs& prefs, const std::vector<ReplayFile::Pref>& keys);
};

}  // namespace kestrabo
