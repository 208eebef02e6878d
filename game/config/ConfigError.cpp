/*
 * Builds one-line refusals such as "a.toml:12: guns.radius: too small"; the column is not printed.
 */
#include "game/config/ConfigError.h"

#include <fmt/format.h>

namespace kestrabo {

std::string ConfigError::ToString() const {
  std::string out = file;
  if (line > 0) out += fmt::format(":{}", line);
  out += ": ";
  if (!field.empty()) out += field + ": ";
  out += message;
  return out;
}

}  // namespace kestrabo
