#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/config/detail/FieldVisitor.h"

namespace kestrabo::detail {

// What is wrong with `text` for its kind, or nothing.
std::optional<std::string> CheckText(std::string_view text, TextKind kind);

// `text` in double quotes, cut to `limit` characters, with control and
// other unprintable bytes escaped, so that a message never carries them
// to a terminal.
std::string Quote(std::string_view text, std::size_t limit = 40);

// `text` with unprintable bytes escaped (for messages of the TOML parser).
std::string Printable(std::string_view text);

// Like Quote, without the quotes (for keys named in a field path).
std::string Clip(std::string_view text, std::size_t limit = 64);

// The number of single-character edits between two keys (for "did you mean").
std::size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace kestrabo::detail
