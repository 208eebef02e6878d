#pragma once
#include <array>
#include <cstdint>

namespace kestrabo {

// The palette a .vox file uses when it has no RGBA chunk, laid out like a
// stored RGBA chunk: entry i is colour index i + 1.
const std::array<uint32_t, 256>& DefaultVoxPalette();

}  // namespace kestrabo
