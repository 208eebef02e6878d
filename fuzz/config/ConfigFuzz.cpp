// The scene data loader under fuzzing. Beyond not crashing, two properties
// must hold for every input: a refused file gets a placed, printable
// message, and an accepted one writes back to the very same settings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/config/ConfigLoader.h"

namespace {

bool Printable(const std::string& s) {
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kestrabo::ConfigLoader;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kestrabo::ConfigResult result = ConfigLoader::LoadFromString(text, "fuzz.toml");
  if (!result) {
    const kestrabo::ConfigError& e = result.error();
    if (e.message.empty() || e.line < 1 || !Printable(e.ToString())) std::abort();
    return 0;
  }
  const kestrabo::ConfigResult again = ConfigLoader::LoadFromString(ConfigLoader::ToToml(result.config()), "again");
  if (!again || !(again.config() == result.config())) std::abort();
  return 0;
}
