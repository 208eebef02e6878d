// Reads and writes single keys of a data folder's preference store, so the
// end-to-end tests can plant a damaged record and look for what was kept.
//   kestrabo_prefs_tool DIR set KEY VALUE
//   kestrabo_prefs_tool DIR keys
//   kestrabo_prefs_tool DIR level N   (a new player's record at level N)
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/PlayerPrefs.h"
#include "game/economy/DataToSave.h"
#include "game/economy/SaveLoadManager.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s DIR set KEY VALUE | DIR keys\n", argv[0]);
    return 2;
  }
  auto prefs = engine::PlayerPrefs::Open(argv[1]);
  if (!prefs) {
    std::fprintf(stderr, "cannot open the store in %s\n", argv[1]);
    return 1;
  }
  if (std::strcmp(argv[2], "set") == 0 && argc == 5) {
    const engine::PrefsWriteResult r = prefs->SetString(argv[3], argv[4]);
    if (!r.ok) std::fprintf(stderr, "%s\n", r.error.c_str());
    return r.ok ? 0 : 1;
  }
  if (std::strcmp(argv[2], "keys") == 0) {
    for (const std::string& key : prefs->Keys()) std::printf("%s\n", key.c_str());
    return 0;
  }
  if (std::strcmp(argv[2], "level") == 0 && argc == 4) {
    kestrabo::DataToSave record = kestrabo::DataToSave::SceneDefault();
    record.GameLevel = std::atoi(argv[3]);
    const engine::PrefsWriteResult r =
        prefs->SetString("SaveableData", kestrabo::SaveLoadManager::SaveToStringBinary(record));
    if (!r.ok) std::fprintf(stderr, "%s\n", r.error.c_str());
    return r.ok ? 0 : 1;
  }
  std::fprintf(stderr, "unknown command %s\n", argv[2]);
  return 2;
}
