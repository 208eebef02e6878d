#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/economy/DataToSave.h"

namespace kestrabo::detail {

// The progress record's bytes: a format number, then every field in
// declaration order, little-endian; a counter is a presence byte followed,
// when present, by its three fields.
inline constexpr uint8_t kRecordFormat = 1;
// More skins than exist in any shop: a longer list is damage, not progress.
inline constexpr uint32_t kMaxCollectedSkins = 4096;

std::vector<uint8_t> EncodeRecord(const DataToSave& record);
// Nothing when the bytes are not one whole record of this format.
std::optional<DataToSave> DecodeRecord(std::span<const uint8_t> bytes);

}  // namespace kestrabo::detail
