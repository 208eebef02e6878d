#pragma once
#include <optional>
#include <string_view>

#include "game/config/ConfigError.h"

namespace kestrabo::detail {

// Refuses a text whose nesting — arrays, inline tables and the parts of
// dotted keys and table headers, counted together along each path — goes
// deeper than `limit`, before any parser sees it. The TOML parser and the
// tables it builds recurse once per level, so a file of a few kilobytes
// could otherwise run the stack out. A light scan: it follows strings and
// comments but leaves every other fault of the text to the parser.
std::optional<ConfigError> CheckNesting(std::string_view text, std::string_view file, int limit);

}  // namespace kestrabo::detail
