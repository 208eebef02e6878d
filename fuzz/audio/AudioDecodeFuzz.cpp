// Sound files come from the sound folder, which a player can edit: the
// decoders must refuse anything malformed without crashing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/AudioFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto result = engine::AudioFile::Decode(std::span<const uint8_t>(data, size), "fuzz");
  if (result) {
    // A decoded clip must describe itself consistently.
    volatile float length = result.clip->length();
    (void)length;
  }
  return 0;
}
