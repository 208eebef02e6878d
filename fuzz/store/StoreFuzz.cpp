// Feeds damaged store files through what a start does with them: the
// header checks, the header repair, the row-by-row salvage and the copy
// into a new store, then a save and the next start. Whatever the file
// holds, nothing may crash, the damaged file must be kept aside byte for
// byte, no half-finished repair may stay behind, and a save the store
// calls durable must be there at the next start.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process's own, on a memory file system where there is
// one: every run syncs its new store.
const fs::path& Folder() {
  static const fs::path folder = [] {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("kestrabo-store-fuzz-" + std::to_string(::getpid()));
  }();
  return folder;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The store says what it found in the log: a line per run is noise here.
  static const bool quiet = [] {
    engine::Log::SetSink([](std::string_view, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const fs::path& dir = Folder();
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(dir / "prefs.sqlite", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));

  bool saved = false;
  {
    auto prefs = engine::PlayerPrefs::Open(dir);
    if (!prefs->keptAside().empty() && ReadAll(prefs->keptAside()) != bytes) std::abort();
    // What was recovered reads back as values of some kind, never a crash.
    for (const std::string& key : prefs->Keys()) (void)prefs->FindValueText(key);
    const engine::PrefsWriteResult r = prefs->SetString("SaveableData", "after the repair");
    if (!r.ok && r.error.empty()) std::abort();  // a failure always says why
    saved = r.ok && r.persisted;
  }
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".repair") != std::string::npos || name.find(".tmp-") != std::string::npos) std::abort();
  }
  auto again = engine::PlayerPrefs::Open(dir);
  if (saved && again->GetString("SaveableData") != "after the repair") std::abort();
  if (saved && !again->keptAside().empty()) std::abort();  // the new store opens as it is
  again.reset();
  fs::remove_all(dir, ec);
  return 0;
}
