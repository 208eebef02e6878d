#pragma once
#include <cstdint>
#include <string>

namespace kestrabo::detail {

// UTC date-times kept as 100-nanosecond ticks since 0001-01-01, as text.
// Ticks outside years 1..9999 come out as the bare number.
// "2024-01-02T03:04:05.1234567Z": exact, for people and tools.
std::string IsoUtc(int64_t ticks);
// "20240102T030405Z": for key names.
std::string CompactUtc(int64_t ticks);

}  // namespace kestrabo::detail
