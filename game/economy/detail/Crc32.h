#pragma once
#include <cstdint>
#include <span>

namespace kestrabo::detail {

// CRC-32 (IEEE 802.3, reflected, the one zip and PNG use): catches the
// damaged bytes of a stored record that would otherwise read as numbers.
uint32_t Crc32(std::span<const uint8_t> bytes);

}  // namespace kestrabo::detail
