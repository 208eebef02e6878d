#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrabo::detail {

// Standard Base64: the A-Z a-z 0-9 + / alphabet, "=" padding, no line breaks.
std::string Base64Encode(std::span<const uint8_t> bytes);
// Nothing for text that is not exactly that form.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace kestrabo::detail
