#pragma once
#include "game/config/ConfigError.h"

namespace kestrabo::detail {

// Thrown inside the reader at the first fault and caught by the loader,
// which turns it into its returned error; it never leaves the library.
struct ConfigFailure {
  ConfigError error;
};

}  // namespace kestrabo::detail
