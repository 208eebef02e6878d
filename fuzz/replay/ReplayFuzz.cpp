// Feeds arbitrary text to the replay reader. Whatever it refuses must say
// why; whatever it accepts must write back to a text that reads as the
// same recording.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kestrabo::ReplayFile;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kestrabo::ReplayParseResult read = ReplayFile::Parse(text);
  if (!read.file) {
    if (read.error.empty()) std::abort();
    return 0;
  }
  const kestrabo::ReplayParseResult again = ReplayFile::Parse(read.file->ToText());
  if (!again.file || !(*again.file == *read.file)) std::abort();
  return 0;
}
