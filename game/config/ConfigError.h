#pragma once
#include <string>

namespace kestrabo {

// Why a scene data file was refused, and where.
struct ConfigError {
  std::string file;     // as given to the loader
  int line = 0;         // 1-based; 0 when the fault has no place in the text (an unreadable file)
  int column = 0;       // 1-based; 0 when unknown
  std::string field;    // dotted path such as "guns.ShotGunSet.radius"; empty for faults of the text itself
  std::string message;  // what is wrong, e.g. "must be greater than 0 (got -1)"

  // "file:line: field: message", leaving out what is unknown.
  std::string ToString() const;
};

}  // namespace kestrabo
